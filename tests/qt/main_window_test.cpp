// The main window as only Qt can be asked about it: its widgets' layout, real key input in the
// memo, and what a screen reader is told.
#include "components/application.h"
#include "expected.h"
#include "loaded_form.h"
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

// No picture folder is set up here: the tests choose only Information entries or set captions
// directly.
class QtMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        testing_support::Load(*form);
        form->Show();
        window = WindowOf(*form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QAction* Entry(const QString& planet, const QString& command)
    {
        // Both texts must match exactly; a lookup that finds nothing gives null, which the tests
        // would then dereference.
        return testing_support::MenuEntry(window, planet, command);
    }

    std::unique_ptr<TForm1> form;
    QMainWindow* window = nullptr;
};

// What only Qt shows: the menu bar is a widget above the client widget, and the credit label
// takes exactly the size its caption needs. The rest of the window is read back by the tests
// every backend runs (tests/backends/window_test.cpp).
TEST_F(QtMainWindow, ClientWidgetLiesBelowTheMenuBarAndTheCreditTakesItsCaptionsSize)
{
    EXPECT_TRUE(window->menuBar()->isVisible());
    // Places in the form count from the central widget's corner, not the window's: a control at
    // 40,40 is 40 pixels below the menu bar.
    EXPECT_EQ(window->centralWidget()->y(), window->menuBar()->height());
    auto* credit = ControlAt<QLabel>(*form, 520, 400);
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->size(), credit->sizeHint());
}

TEST_F(QtMainWindow, MemoTextCanBeSelectedButNotChanged)
{
    auto* memo = ControlAt<QPlainTextEdit>(*form, 40, 40);
    Entry("Mars", "Information")->trigger();
    memo->setFocus();
    // The cursor goes to the start, then typing and Delete must do nothing. If they got through,
    // the text would begin with xyz, the line's first character would be gone, and Shift+End would
    // select only the rest of the line, which the comparison below rejects.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(memo, "xyz");
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    const std::string head = testing_support::Planets()[0].InformationHead();
    EXPECT_EQ(memo->textCursor().selectedText().toStdString(), head.substr(0, head.find('\r')));
    EXPECT_EQ(form->Memo1->Text().rfind(head, 0), 0u);
    // Both sides carry one extra break, which cancels out. For the lines A and B the right side is
    // "A\nB\n\n", so the memo must hold "A\nB\n", with the last line's break kept.
    EXPECT_EQ(memo->toPlainText().toStdString() + "\n",
              QString::fromStdString(testing_support::Planets()[0].Information() + "\r\n").replace("\r\n", "\n").toStdString());
}

TEST_F(QtMainWindow, LabelTakesTheSizeOfItsCaption)
{
    // Found before the caption changes, so the checks follow one widget through its resizing; its
    // top left corner must stay in place.
    auto* name = ControlAt<QLabel>(*form, 80, 207);
    form->Label1->SetCaption("Jupiter");
    EXPECT_EQ(name->text(), "Jupiter");
    EXPECT_EQ(name->size(), name->sizeHint());
    EXPECT_GE(name->height(), 23);
    EXPECT_EQ(name->pos(), QPoint(80, 207));
}

TEST_F(QtMainWindow, ScreenReadersAreToldTheTexts)
{
    Entry("Venus", "Information")->trigger();
    // Set directly, so the label's check does not depend on what the Information entry does to the
    // caption.
    form->Label1->SetCaption("Venus");
    auto* memo = ControlAt<QPlainTextEdit>(*form, 40, 40);
    QAccessibleInterface* memoAccess = QAccessible::queryAccessibleInterface(memo);
    ASSERT_NE(memoAccess, nullptr);
    EXPECT_TRUE(memoAccess->text(QAccessible::Value)
                    .startsWith(QString::fromStdString(testing_support::Planets()[4].InformationHead())
                                    .replace("\r\n", "\n")));
    EXPECT_TRUE(memoAccess->state().readOnly);

    QAccessibleInterface* labelAccess = QAccessible::queryAccessibleInterface(ControlAt<QLabel>(*form, 80, 207));
    ASSERT_NE(labelAccess, nullptr);
    EXPECT_EQ(labelAccess->text(QAccessible::Name), "Venus");

    QAccessibleInterface* menuAccess = QAccessible::queryAccessibleInterface(window->menuBar());
    ASSERT_NE(menuAccess, nullptr);
    // An assertion, because child(5) below exists only with six entries: the five planets and
    // Beenden.
    ASSERT_EQ(menuAccess->childCount(), 6);
    EXPECT_EQ(menuAccess->child(0)->text(QAccessible::Name), "Mars");
    EXPECT_EQ(menuAccess->child(5)->text(QAccessible::Name), "Beenden");
}

} // namespace
