/*
 * Connects to the window system, builds the main form and runs it; a failed build gives exit code
 * 1.
 */
#include "components/application.h"
#include "main_window/main_window.h"

using components::Application;

int main(int argc, char* argv[])
{
    components::RequireDerivedFormResource = true;
    Application->Initialize(argc, argv, {.name = "orbiterra", .endedNotice = "Orbiterra wurde beendet."});
    Application->CreateForm(Form1);
    Application->Run();
    return Application->ExitCode();
}
