// The window and the error dialog under a contrast theme: a high-contrast palette given to the
// application, as a desktop's contrast theme gives it, and every text, the menu's selection and
// the dialog read back from what Qt paints, in the theme's colours.
#include "expected.h"
#include "loaded_form.h"
#include "main_window/main_window.h"
#include "qt_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QPalette>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using testing_support::MenuEntry;

// The colours of Windows' "High Contrast Black" theme.
const QColor Background(0x00, 0x00, 0x00);
const QColor Text(0xFF, 0xFF, 0xFF);
const QColor Selection(0x1A, 0xEB, 0xFF);
const QColor SelectedText(0x00, 0x00, 0x00);

QPalette HighContrast()
{
    QPalette palette;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
        palette.setColor(role, Background);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, Text);
    palette.setColor(QPalette::Highlight, Selection);
    palette.setColor(QPalette::HighlightedText, SelectedText);
    return palette;
}

// How many pixels of `area` of `image` are near `colour`: each channel within 100 of it, as the
// body of a glyph drawn in that colour is, whatever its edges blend with the background.
int PixelsNear(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= 100 && std::abs(pixel.green() - colour.green()) <= 100
                && std::abs(pixel.blue() - colour.blue()) <= 100)
                ++count;
        }
    }
    return count;
}

// Keeps the picture for a person to look at, beside the end-to-end tests' screenshots.
void Keep(const QImage& image, const QString& name)
{
    QDir().mkpath(ORBITERRA_SCREENSHOTS);
    image.save(QString(ORBITERRA_SCREENSHOTS) + "/qt-contrast-" + name + ".png");
}

class QtContrastTheme : public testing::Test {
protected:
    void SetUp() override
    {
        previous = QApplication::palette();
        QApplication::setPalette(HighContrast());
        std::filesystem::copy_file(std::filesystem::path(ORBITERRA_DEMO_DIR) / "saturn.png", "saturn.png");
        form = std::make_unique<TForm1>();
        testing_support::Load(*form);
        form->Show();
        window = testing_support::WindowOf(*form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        form.reset();
        QApplication::setPalette(previous);
    }

    // The window as painted, and where a control lies in it.
    QImage Painted() { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect InWindow(const testing_support::Place& place, int width, int height) const
    {
        const QPoint client = window->centralWidget()->mapTo(window, QPoint(0, 0));
        return {client.x() + place.left, client.y() + place.top, width, height};
    }

    testing_support::TempDir folder;
    QPalette previous;
    std::unique_ptr<TForm1> form;
    QMainWindow* window = nullptr;
};

TEST_F(QtContrastTheme, EveryTextOfTheWindowShowsInTheThemesColours)
{
    const testing_support::Expectations& expected = testing_support::Expected();
    MenuEntry(window, "Saturn", "Bild")->trigger();
    MenuEntry(window, "Venus", "Information")->trigger();
    const QImage image = Painted();
    Keep(image, "window");

    const QRect background = InWindow(expected.background, 1, 1);
    EXPECT_EQ(image.pixelColor(background.topLeft()), Background) << "the window's background";
    // The memo's inside, without its frame: the text in the theme's text colour on its
    // background. (Anti-aliasing adds shades between the two, but no third colour.)
    const QRect memo = InWindow(expected.memo, expected.memo.width, expected.memo.height).adjusted(4, 4, -4, -4);
    EXPECT_GT(PixelsNear(image, memo, Text), 300) << "the memo's text";
    EXPECT_GT(PixelsNear(image, memo, Background), memo.width() * memo.height() / 2) << "the memo's background";
    const auto* name = testing_support::ControlAt<QLabel>(*form, expected.name.left, expected.name.top);
    ASSERT_NE(name, nullptr);
    const QRect nameArea = InWindow(expected.name, name->width(), name->height());
    EXPECT_GT(PixelsNear(image, nameArea, Text), 50) << "the name";
    EXPECT_GT(PixelsNear(image, nameArea, Background), nameArea.width() * nameArea.height() / 2) << "behind the name";
    const auto* credit = testing_support::ControlAt<QLabel>(*form, expected.credit.left, expected.credit.top);
    ASSERT_NE(credit, nullptr);
    const QRect creditArea = InWindow(expected.credit, credit->width(), credit->height());
    EXPECT_GT(PixelsNear(image, creditArea, Text), 20) << "the credit line";
    EXPECT_GT(PixelsNear(image, creditArea, Background), creditArea.width() * creditArea.height() / 2)
        << "behind the credit line";
    // The menu bar's captions.
    const QRect bar(window->menuBar()->mapTo(window, QPoint(0, 0)), window->menuBar()->size());
    EXPECT_GT(PixelsNear(image, bar, Text), 50) << "the menu bar's captions";
    EXPECT_GT(PixelsNear(image, bar, Background), bar.width() * bar.height() / 2) << "the menu bar's background";
}

TEST_F(QtContrastTheme, TheSelectedMenuEntryShowsInTheThemesSelectionColours)
{
    QMenu* menu = nullptr;
    for (QAction* top : window->menuBar()->actions()) {
        if (top->text() == "Mars")
            menu = top->menu();
    }
    ASSERT_NE(menu, nullptr);
    menu->popup(window->mapToGlobal(QPoint(0, window->menuBar()->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    menu->setActiveAction(menu->actions().value(0));
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Keep(image, "menu");
    const QRect selected = menu->actionGeometry(menu->actions().value(0));
    const QRect other = menu->actionGeometry(menu->actions().value(1));
    EXPECT_GT(PixelsNear(image, selected, Selection), selected.width() * selected.height() / 2)
        << "the selected entry's background";
    EXPECT_GT(PixelsNear(image, selected, SelectedText), 10) << "the selected entry's caption";
    EXPECT_EQ(PixelsNear(image, other, Selection), 0) << "the entry not selected";
    EXPECT_GT(PixelsNear(image, other, Text), 10) << "the other entry's caption";
    menu->close();
}

TEST_F(QtContrastTheme, TheErrorDialogShowsItsTextAndItsFocusInTheThemesColours)
{
    std::filesystem::remove("saturn.png");
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no error dialog is open";
            return;
        }
        inspected = true;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        Keep(image, "dialog");
        const auto* text = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(text, nullptr);
        const QRect textArea(text->mapTo(box, QPoint(0, 0)), text->size());
        EXPECT_GT(PixelsNear(image, textArea, Text), 100) << "the dialog's text";
        EXPECT_GT(PixelsNear(image, textArea, Background), textArea.width() * textArea.height() / 2)
            << "behind the dialog's text";
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        const QRect okArea(ok->mapTo(box, QPoint(0, 0)), ok->size());
        EXPECT_GT(PixelsNear(image, okArea, Text), 5) << "OK's caption";
        // The focused default button is set apart from the dialog in the theme's selection.
        EXPECT_TRUE(ok->hasFocus());
        EXPECT_GT(PixelsNear(image, okArea.adjusted(-2, -2, 2, 2), Selection), 10) << "OK's focus";
        QTest::keyClick(box, Qt::Key_Escape);
    });
    MenuEntry(window, "Saturn", "Bild")->trigger();
    EXPECT_TRUE(inspected);
}

} // namespace
