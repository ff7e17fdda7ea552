// The central error report as a Qt dialog, reached through a real menu action.
#include "components/application.h"
#include "components/errors.h"
#include "expected.h"
#include "loaded_form.h"
#include "main_window/main_window.h"
#include "qt_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using components::Application;

using testing_support::MenuEntry;

// Runs `inspect` on the error dialog once it is open; it must close the dialog.
void WhenDialogOpens(std::function<void(QMessageBox&)> inspect)
{
    // A zero timer fires only once an event loop runs, and here that is the dialog's own loop,
    // started inside trigger(). The call must therefore come before the trigger, which blocks
    // until the dialog closes. `inspect` is captured by value because this function has returned
    // by then.
    QTimer::singleShot(0, [inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no error dialog is open";
            return;
        }
        inspect(*box);
    });
}

class QtErrorDialog : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        testing_support::Load(*form);
        form->Show();
        window = testing_support::WindowOf(*form);
        // A failed assertion in SetUp makes GoogleTest skip the test body, so the tests can rely
        // on a window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Declared before the form so that it is destroyed after it: members go in reverse order.
    testing_support::TempDir folder; // no pictures in it
    std::unique_ptr<TForm1> form;
    QMainWindow* window = nullptr;
};

TEST_F(QtErrorDialog, ShowsTheMessageWithBothButtonsAndEscapeActsLikeOk)
{
    // Catches the case where no dialog opens at all: the timer would then not have fired by the
    // time trigger() returns, and the checks in the lambda would not have run.
    bool inspected = false;
    WhenDialogOpens([&](QMessageBox& box) {
        inspected = true;
        EXPECT_EQ(box.windowTitle(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        EXPECT_EQ(box.windowTitle().toStdString(), Application->Title());
        EXPECT_EQ(box.text().toStdString(), testing_support::WithLfBreaks(testing_support::Expected().missingMarsText));
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        QStringList buttons;
        for (QAbstractButton* button : box.buttons())
            buttons << button->text();
        // Sorted, so the order of the buttons does not matter.
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"Abort", "OK"}));
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Ok));
        EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Ok));
        // What a screen reader is told: the message and both buttons.
        QAccessibleInterface* message = QAccessible::queryAccessibleInterface(box.findChild<QLabel*>("qt_msgbox_label"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->text(QAccessible::Name).contains("Unable to open file \"mars.png\"."));
        QAccessibleInterface* abort = QAccessible::queryAccessibleInterface(box.button(QMessageBox::Abort));
        ASSERT_NE(abort, nullptr);
        EXPECT_EQ(abort->text(QAccessible::Name), "Abort");
        // Must come last: Escape closes the dialog and so lets the trigger() below return.
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    MenuEntry(window, "Mars", "Bild")->trigger();

    EXPECT_TRUE(inspected);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(form->Label1->Caption(), "Mars");
    // The window goes on working.
    MenuEntry(window, "Uranus", "Information")->trigger();
    // rfind with start 0 can match only at index 0, so this asks whether the memo's text begins
    // with the head.
    EXPECT_EQ(form->Memo1->Text().rfind(testing_support::Planets()[3].InformationHead(), 0), 0u);
}

TEST_F(QtErrorDialog, ReturnChoosesTheDefaultButtonOk)
{
    WhenDialogOpens([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    MenuEntry(window, "Venus", "Bild")->trigger();
    EXPECT_FALSE(Application->Terminated());
}

TEST(QtErrorDialogDeathTest, AbortTerminatesTheApplication)
{
    // The statement runs in a child process, so std::exit ends only the child. The test passes if
    // the exit code is 0 and stderr matches "terminated"; "still running" does not match, so a
    // program that ignored Abort fails even with exit code 0.
    EXPECT_EXIT(
        {
            testing_support::TempDir folder;
            TForm1* form = nullptr;
            Application->CreateForm(form);
            form->Show();
            WhenDialogOpens([](QMessageBox& box) { box.button(QMessageBox::Abort)->click(); });
            MenuEntry(testing_support::WindowOf(*form), "Saturn", "Bild")->trigger();
            Application->Run(); // returns at once: the application is terminated
            std::fprintf(stderr, Application->Terminated() ? "terminated\n" : "still running\n");
            std::exit(Application->ExitCode());
        },
        testing::ExitedWithCode(0), "terminated");
}

} // namespace
