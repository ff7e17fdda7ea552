// Time from choosing "Bild" until the new picture is painted, against decoding the same file
// with Qt's image reader alone, alternately in pairs. Prints one line per file, all medians:
//   picture FILE ORBITERRA_MS READER_MS RATIO LOAD_RATIO PAINT_MS
// RATIO and LOAD_RATIO are medians of the pair ratios, the latter of the command without its
// painting, PAINT_MS the time the painting and its showing on screen took.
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
    const int pairs = qEnvironmentVariableIsSet("ORBITERRA_BENCH_PAIRS") ? qEnvironmentVariableIntValue("ORBITERRA_BENCH_PAIRS") : 15;
    QStringList sources;
    for (int i = 1; i < argc; ++i)
        sources << QFileInfo(argv[i]).absoluteFilePath();
    const auto folder = std::filesystem::temp_directory_path() / "orbiterra-picture-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    for (const QString& source : sources) {
        std::filesystem::copy_file(source.toStdString(), folder / "mars.png", std::filesystem::copy_options::overwrite_existing);

        auto form = std::make_unique<TForm1>();
        components::LoadFormFromResource(*form);
        form->SetHost(*Application);
        form->Show();
        auto* window = dynamic_cast<QMainWindow*>(form->Peer());
        QCoreApplication::processEvents();
        QWidget* image = window->centralWidget()->childAt(41, 241);

        std::vector<double> ours, reader, ratios, loadRatios, painting;
        for (int pair = -1; pair < pairs; ++pair) { // pair -1 warms up both
            QElapsedTimer clock;
            clock.start();
            MarsBild(window)->trigger();
            const double loadMs = clock.nsecsElapsed() / 1e6;
            image = window->centralWidget()->childAt(41, 241);
            image->repaint();
            const double oursMs = clock.nsecsElapsed() / 1e6;

            clock.start();
            QImageReader imageReader(source);
            const QImage decoded = imageReader.read();
            const double readerMs = clock.nsecsElapsed() / 1e6;
            if (decoded.isNull() || form->Image1->Width() != decoded.width()) {
                std::fprintf(stderr, "%s did not load\n", qPrintable(source));
                return 1;
            }
            if (pair >= 0) {
                ours.push_back(oursMs);
                reader.push_back(readerMs);
                ratios.push_back(oursMs / readerMs);
                loadRatios.push_back(loadMs / readerMs);
                painting.push_back(oursMs - loadMs);
            }
        }
        std::printf("picture %s %.2f %.2f %.3f %.3f %.2f\n", QFileInfo(source).fileName().toUtf8().constData(),
                    bench::Median(ours), bench::Median(reader), bench::Median(ratios), bench::Median(loadRatios),
                    bench::Median(painting));
    }
    std::filesystem::remove_all(folder);
    Application->ReleaseAll();
    return 0;
}
