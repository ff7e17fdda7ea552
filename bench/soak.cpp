// 20,000 commands in a row: every information and picture command, and the picture command
// of Jupiter whose file is missing, its error dialog answered with OK. Prints the growth of
// the resident memory and of the open descriptors after a warm-up round:
//   soak COMMANDS RSS_GROWTH_BYTES DESCRIPTOR_GROWTH
#include "bench_support.h"
#include "components/application.h"
#include "main_window/main_window.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <filesystem>

using components::Application;

// Builds the form without entering Run(), so each command is triggered directly and
// processEvents() stands in for the event loop. Exits with 2 on wrong usage and 1 if the
// application was terminated on the way.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soak DEMO_FOLDER\n");
        return 2;
    }
    Application->Initialize(argc, argv);
    const auto folder = std::filesystem::temp_directory_path() / "orbiterra-soak";
    std::filesystem::create_directories(folder);
    for (const char* name : {"mars.png", "saturn.png", "uranus.png", "venus.png"})
        std::filesystem::copy_file(std::filesystem::path(argv[1]) / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    // A run that broke off earlier may have left this file behind, and the error path would then
    // never be taken.
    std::filesystem::remove(folder / "jupiter.png");
    // Comes after the copying, because a relative DEMO_FOLDER resolves against the directory the
    // program was started in.
    std::filesystem::current_path(folder);

    TForm1* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    auto* window = dynamic_cast<QMainWindow*>(form->Peer());
    std::vector<QAction*> commands;
    for (QAction* planet : window->menuBar()->actions()) {
        // A bar entry without a menu is no information or picture command, so it stays out of the
        // round.
        if (planet->menu()) {
            const QList<QAction*> entries = planet->menu()->actions();
            commands.insert(commands.end(), entries.begin(), entries.end());
        }
    }
    // With two entries per planet, Mars has 0 and 1, Saturn 2 and 3, Jupiter 4 and 5.
    QAction* const missing = commands[5]; // Jupiter > Bild

    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            QAction* command = commands[i % commands.size()];
            if (command == missing) {
                // Queued before the trigger, which does not return while the dialog is open: the
                // dialog's own event loop runs this timer and presses OK. Queued afterwards, it
                // would never be reached.
                QTimer::singleShot(0, [] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        box->button(QMessageBox::Ok)->click();
                });
            }
            command->trigger();
            QCoreApplication::processEvents();
        }
    };

    const int commandCount = 20000;
    // Caches and first-time allocations settle here, so that they do not count as growth.
    run(1000);
    const long rssBefore = bench::ResidentBytes();
    const int descriptorsBefore = bench::OpenDescriptors();
    run(commandCount);
    const long rssGrowth = bench::ResidentBytes() - rssBefore;
    const int descriptorGrowth = bench::OpenDescriptors() - descriptorsBefore;
    // After termination RunCommand() drops every command, so the growth figures would then say
    // nothing; the exit code shows it.
    const bool stillRunning = !Application->Terminated();

    Application->ReleaseAll();
    std::filesystem::remove_all(folder);
    std::printf("soak %d %ld %d\n", commandCount, rssGrowth, descriptorGrowth);
    return stillRunning ? 0 : 1;
}
