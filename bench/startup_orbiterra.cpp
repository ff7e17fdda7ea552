// Orbiterra's own start-up, exactly as the program does it, ending once the window is painted
// and the loop is idle.
#include "bench_support.h"
#include "components/application.h"
#include "main_window/main_window.h"

using components::Application;

int main(int argc, char* argv[])
{
    components::RequireDerivedFormResource = true;
    Application->Initialize(argc, argv);
    Application->CreateForm(Form1);
    // The window exists once it is shown; Run() shows it first thing, so showing it here
    // changes nothing but lets the benchmark watch it.
    Form1->Show();
    bench::QuitWhenPaintedAndIdle(dynamic_cast<QWidget*>(Form1->Peer()));
    Application->Run();
    return Application->ExitCode();
}
