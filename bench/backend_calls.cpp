// How many calls into the backend building and showing the main window takes, counted by the
// recording backend: the layer sends a new peer its whole state, and this figure shows what
// that costs.
#include "components/application.h"
#include "main_window/main_window.h"
#include "recording_backend.h"

#include <cstdio>

using components::Application;

int main(int argc, char* argv[])
{
    components::RequireDerivedFormResource = true;
    Application->Initialize(argc, argv);
    const int beforeBuilding = testing_support::BackendCalls;
    Application->CreateForm(Form1);
    Form1->Show();
    std::printf("%d\n", testing_support::BackendCalls - beforeBuilding);
    Application->ReleaseAll();
    return 0;
}
