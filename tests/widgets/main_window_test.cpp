// The main window as Qt shows it: geometry, menu, control settings, font, stacking, and what a
// screen reader is told.
#include "catalogue/planet_table.h"
#include "components/application.h"
#include "main_window/main_window.h"
#include "qt_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <filesystem>

namespace {

using testing_support::ControlAt;
using testing_support::ControlsOf;
using testing_support::WindowOf;

// Gives each test a form of its own, loaded from its resource and shown, so changes made by one
// test do not reach the next.
class QtMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->LoadFromResource();
        form->Show();
        window = WindowOf(*form);
        // Geometry and focus are dependable only once the window is exposed; if it is not, gtest
        // skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Finds the command in the planet's menu. Triggering the action runs its handler directly,
    // without opening the menu.
    QAction* Entry(const QString& planet, const QString& command)
    {
        return testing_support::MenuEntry(window, planet, command);
    }

    std::unique_ptr<TForm1> form;
    // Belongs to the form; valid as long as the form is.
    QMainWindow* window = nullptr;
};

TEST_F(QtMainWindow, OpensAtItsPlaceWithTheClientAreaBelowTheMenuBar)
{
    EXPECT_EQ(window->windowTitle(), "Orbiterra");
    // pos() is the corner of the frame, while the size below is that of the client area without
    // frame and menu bar.
    EXPECT_EQ(window->pos(), QPoint(607, 40));
    EXPECT_EQ(window->centralWidget()->size(), QSize(712, 439));
    // The client area starts right where the menu bar ends, so control positions count from below
    // the bar.
    EXPECT_EQ(window->centralWidget()->y(), window->menuBar()->height());
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_FALSE(window->isMaximized() || window->isMinimized());
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(QtMainWindow, MenuBarHasEveryPlanetThenBeendenWithoutShortcuts)
{
    QStringList titles;
    for (QAction* top : window->menuBar()->actions()) {
        titles << top->text();
        EXPECT_TRUE(top->shortcut().isEmpty());
        // Beenden is a plain entry without a menu, so it skips this block; the last check below
        // confirms that.
        if (top->menu()) {
            QStringList commands;
            for (QAction* action : top->menu()->actions()) {
                commands << action->text();
                EXPECT_TRUE(action->shortcut().isEmpty());
                EXPECT_FALSE(action->isCheckable());
                EXPECT_TRUE(action->icon().isNull());
            }
            EXPECT_EQ(commands, QStringList({"Information", "Bild"})) << top->text().toStdString();
        }
    }
    EXPECT_EQ(titles, QStringList({"Mars", "Saturn", "Jupiter", "Uranus", "Venus", "Beenden"}));
    EXPECT_EQ(window->menuBar()->actions().last()->menu(), nullptr);
}

TEST_F(QtMainWindow, ControlsSitWhereDesignedWithTheirSettings)
{
    auto* memo = ControlAt<QPlainTextEdit>(*form, 40, 40);
    // ControlAt looks for a control of this type at this corner. A null result ends the test
    // before the pointer is used.
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->geometry(), QRect(40, 40, 461, 128));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // Selecting by mouse and keyboard stays possible while editing is off, so the text can still
    // be copied.
    EXPECT_FALSE(memo->textInteractionFlags() & Qt::TextEditable);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(memo->frameWidth(), 0);

    auto* name = ControlAt<QLabel>(*form, 80, 207);
    ASSERT_NE(name, nullptr);
    // The family that was asked for, not the one Qt resolves it to, so the font need not be
    // installed. value(0) gives an empty string if the list is empty.
    EXPECT_EQ(name->font().families().value(0), "Arial Nova");
    // Qt reports -1 here for a font sized in points, so this also checks that the size was set in
    // pixels.
    EXPECT_EQ(name->font().pixelSize(), 23);
    EXPECT_TRUE(name->font().bold());

    QWidget* image = ControlAt<QWidget>(*form, 40, 240);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(90, 90));

    auto* credit = ControlAt<QLabel>(*form, 520, 400);
    ASSERT_NE(credit, nullptr);
    EXPECT_FALSE(credit->text().isEmpty());
    // QRect::right() is left + width - 1, so the last column of the 712 wide client area is 711,
    // and the last row of its 439 is 438.
    EXPECT_LE(credit->geometry().right(), 711) << "the credit fits in the window";
    EXPECT_LE(credit->geometry().bottom(), 438);
    EXPECT_EQ(credit->size(), credit->sizeHint());

    // Later painted controls above earlier ones, the memo above them all.
    EXPECT_EQ(ControlsOf(*form), QList<QWidget*>({image, name, credit, memo}));
}

TEST_F(QtMainWindow, MemoTextCanBeSelectedButNotChanged)
{
    auto* memo = ControlAt<QPlainTextEdit>(*form, 40, 40);
    Entry("Mars", "Information")->trigger();
    memo->setFocus();
    // Ctrl+Home puts the cursor at the start, the keys then try to type and delete there, and
    // Shift+End selects the first line. Had one of them changed the text, the selection would
    // differ from the original line.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(memo, "xyz");
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(memo->textCursor().selectedText(), "Durchmesser: 6792 km");
    // The form's text breaks lines with CR LF, whereas the widget's own text below uses LF.
    EXPECT_EQ(form->Memo1->Text().rfind("Durchmesser: 6792 km\r\n", 0), 0u);
    // The widget's text holds one line break fewer at its end than the expected string, hence the
    // one added here.
    EXPECT_EQ(memo->toPlainText().toStdString() + "\n", "Durchmesser: 6792 km\n\nTemperatur: -133 °C\n\n" + Planeten[0].Beschreibung + "\n\n");
}

TEST_F(QtMainWindow, LabelTakesTheSizeOfItsCaption)
{
    auto* name = ControlAt<QLabel>(*form, 80, 207);
    // Set through the form and not on the widget, so the path from the caption to the label's size
    // is covered.
    form->Label1->SetCaption("Jupiter");
    EXPECT_EQ(name->text(), "Jupiter");
    EXPECT_EQ(name->size(), name->sizeHint());
    // At least the font's 23 pixels; the exact height depends on the font in use.
    EXPECT_GE(name->height(), 23);
    EXPECT_EQ(name->pos(), QPoint(80, 207));
}

TEST_F(QtMainWindow, ScreenReadersAreToldTheTexts)
{
    Entry("Venus", "Information")->trigger();
    form->Label1->SetCaption("Venus");
    auto* memo = ControlAt<QPlainTextEdit>(*form, 40, 40);
    QAccessibleInterface* memoAccess = QAccessible::queryAccessibleInterface(memo);
    ASSERT_NE(memoAccess, nullptr);
    // The memo's content is told as its value, whereas the label's and the menu entries' texts are
    // told as their names.
    EXPECT_TRUE(memoAccess->text(QAccessible::Value).startsWith("Durchmesser: 12103 km"));
    EXPECT_TRUE(memoAccess->state().readOnly);

    QAccessibleInterface* labelAccess = QAccessible::queryAccessibleInterface(ControlAt<QLabel>(*form, 80, 207));
    ASSERT_NE(labelAccess, nullptr);
    EXPECT_EQ(labelAccess->text(QAccessible::Name), "Venus");

    QAccessibleInterface* menuAccess = QAccessible::queryAccessibleInterface(window->menuBar());
    ASSERT_NE(menuAccess, nullptr);
    // Five planets and Beenden, which makes 5 the last index; a wrong count ends the test before
    // the children are asked for.
    ASSERT_EQ(menuAccess->childCount(), 6);
    EXPECT_EQ(menuAccess->child(0)->text(QAccessible::Name), "Mars");
    EXPECT_EQ(menuAccess->child(5)->text(QAccessible::Name), "Beenden");
}

} // namespace
