// Time from choosing "Bild" until the new picture is painted, against decoding the same file
// with Qt's image reader alone, alternately in pairs. Prints one line per file:
//   picture FILE ORBITERRA_MS READER_MS RATIO   (medians; RATIO is the median of the pair ratios)
#include "bench_support.h"
#include "components/application.h"
#include "main_window/main_window.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>
#include <filesystem>

using components::Application;

namespace {

QAction* MarsBild(QMainWindow* window)
{
    return window->menuBar()->actions().first()->menu()->actions().last();
}

} // namespace

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    const int pairs = 15;
    const auto folder = std::filesystem::temp_directory_path() / "orbiterra-picture-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    for (int i = 1; i < argc; ++i) {
        const QString source = QFileInfo(argv[i]).absoluteFilePath();
        std::filesystem::copy_file(argv[i], folder / "mars.png", std::filesystem::copy_options::overwrite_existing);

        auto form = std::make_unique<TForm1>();
        form->LoadFromResource();
        form->Show();
        auto* window = dynamic_cast<QMainWindow*>(&form->Peer());
        QCoreApplication::processEvents();
        QWidget* image = window->centralWidget()->childAt(41, 241);

        std::vector<double> ours, reader, ratios;
        for (int pair = -1; pair < pairs; ++pair) { // pair -1 warms up both
            QElapsedTimer clock;
            clock.start();
            MarsBild(window)->trigger();
            image = window->centralWidget()->childAt(41, 241);
            image->repaint();
            const double oursMs = clock.nsecsElapsed() / 1e6;

            clock.start();
            QImageReader imageReader(source);
            const QImage decoded = imageReader.read();
            const double readerMs = clock.nsecsElapsed() / 1e6;
            if (decoded.isNull() || form->Image1->Width() != decoded.width()) {
                std::fprintf(stderr, "%s did not load\n", argv[i]);
                return 1;
            }
            if (pair >= 0) {
                ours.push_back(oursMs);
                reader.push_back(readerMs);
                ratios.push_back(oursMs / readerMs);
            }
        }
        std::printf("picture %s %.2f %.2f %.3f\n", QFileInfo(source).fileName().toUtf8().constData(),
                    bench::Median(ours), bench::Median(reader), bench::Median(ratios));
    }
    std::filesystem::remove_all(folder);
    Application->ReleaseAll();
    return 0;
}
