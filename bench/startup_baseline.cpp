// The same window built with plain Qt calls: no component layer, no stored description. The
// baseline of the start-up benchmark; it ends like startup_orbiterra.
#include "bench_support.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// Paints its image unscaled from the top-left corner, and nothing while the image is null, as it
// is at start-up.
class PictureBox : public QWidget {
public:
    using QWidget::QWidget;
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!picture.isNull())
            QPainter(this).drawImage(0, 0, picture);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Qt reads this while the application object is constructed, so it has to be set before that.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Keeps the menu bar inside the window, where its height counts towards the window size
    // computed below.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(ORBITERRA_ICON_FILE));

    QMainWindow window;
    window.setWindowTitle("Orbiterra");
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);

    for (const char* planet : {"Mars", "Saturn", "Jupiter", "Uranus", "Venus"}) {
        QMenu* menu = window.menuBar()->addMenu(planet);
        menu->addAction("Information");
        menu->addAction("Bild");
    }
    QObject::connect(window.menuBar()->addAction("Beenden"), &QAction::triggered, &window, &QWidget::close);

    auto* memo = new QPlainTextEdit(client);
    memo->setGeometry(40, 40, 461, 128);
    memo->setReadOnly(true);
    // Has to follow setReadOnly(), which replaces the interaction flags with its own.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* image = new PictureBox(client);
    image->setGeometry(40, 240, 90, 90);
    // Newer siblings lie on top, so each later control is put directly below the memo; from the
    // top the order ends as memo, credit, name, image.
    image->stackUnder(memo);

    auto* name = new QLabel(client);
    QFont font("Arial Nova");
    font.setPixelSize(23);
    font.setBold(true);
    name->setFont(font);
    name->move(80, 207);
    name->stackUnder(memo);

    auto* credit = new QLabel("Bilder: eigene Zeichnungen", client);
    credit->move(520, 400);
    // Without a layout nothing sizes the label to its text.
    credit->resize(credit->sizeHint());
    credit->stackUnder(memo);

    window.move(607, 40);
    // The client area is to be 439 pixels high, so the menu bar's height is added to it.
    window.resize(712, 439 + window.menuBar()->sizeHint().height());
    // Installed before show(), so that the first paint cannot be missed.
    bench::QuitWhenPaintedAndIdle(&window);
    window.show();
    return application.exec();
}
