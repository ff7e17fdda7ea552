// The window on a scaled desktop. Every position and size of the form is a logical pixel, so
// at any scale factor the window is the designed one, scaled as a whole: the captions fit
// their controls, the menu bar keeps one row, and the picture lies at 40,240 at its natural
// size. ctest runs this at 100, 125, 150 and 200 % (QT_SCALE_FACTOR).
#include "components/application.h"
#include "loaded_form.h"
#include "main_window/main_window.h"
#include "qt_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using testing_support::ControlAt;
using testing_support::WindowOf;

double ScaleFactor()
{
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor ? std::atof(factor) : 1.0;
}

TEST(Scaling, TheWholeWindowScalesByTheDesktopsFactor)
{
    const double factor = ScaleFactor();
    SCOPED_TRACE("scale factor " + std::to_string(factor));
    testing_support::TempDir folder;
    std::filesystem::copy_file(std::filesystem::path(ORBITERRA_DEMO_DIR) / "saturn.png", "saturn.png");

    TForm1 form;
    testing_support::Load(form);
    form.Show();
    QMainWindow* window = WindowOf(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_DOUBLE_EQ(window->devicePixelRatio(), factor);
    EXPECT_EQ(window->centralWidget()->size(), QSize(712, 439));

    // Fonts scale with the layout, so the menu bar's entries stay on one row.
    QMenuBar* bar = window->menuBar();
    const int rowTop = bar->actionGeometry(bar->actions().front()).top();
    for (QAction* entry : bar->actions()) {
        EXPECT_EQ(bar->actionGeometry(entry).top(), rowTop) << entry->text().toStdString();
        EXPECT_LE(bar->actionGeometry(entry).right(), bar->width()) << entry->text().toStdString();
    }

    form.Saturn_BildClick(nullptr);
    for (auto* label : window->centralWidget()->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text())) << label->text().toStdString();
        EXPECT_GE(label->height(), metrics.height()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), 711) << label->text().toStdString() << " fits in the window";
    }
    const QImage saturn(QStringLiteral("saturn.png"));
    QWidget* image = ControlAt<QWidget>(form, 40, 240);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), saturn.size()) << "unscaled, in logical pixels";

    // On screen, the client area and the picture are the factor larger.
    const QPixmap shot = window->centralWidget()->grab();
    EXPECT_EQ(shot.size(), QSize(std::lround(712 * factor), std::lround(439 * factor)));
}

} // namespace
