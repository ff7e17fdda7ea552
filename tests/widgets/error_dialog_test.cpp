// The central error report as a Qt dialog, reached through a real menu action.
#include "components/application.h"
#include "components/errors.h"
#include "main_window/main_window.h"
#include "qt_window.h"
#include "temp_dir.h"
#include "dialog_text.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

using components::Application;

using testing_support::MenuEntry;

// Runs `inspect` on the error dialog once it is open; it must close the dialog.
void WhenDialogOpens(std::function<void(QMessageBox&)> inspect)
{
    // The timer fires from the event loop that the modal dialog runs, so this must be called
    // before the action that opens the dialog. The callable is copied and outlives this function,
    // but locals it captures by reference must last until the dialog has closed.
    QTimer::singleShot(0, [inspect] {
        // Gives null both when nothing modal is open and when it is another kind of widget.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no error dialog is open";
            return;
        }
        inspect(*box);
    });
}

// Opens the real main window beside an empty folder, so that a picture command ends in the error
// dialog.
class QtErrorDialog : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->LoadFromResource();
        form->Show();
        window = testing_support::WindowOf(*form);
        // A fatal failure in SetUp makes gtest skip the test body, so no test works on a window
        // that did not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Declared before the form and therefore destroyed after it: the folder lasts as long as the
    // window that looks for pictures in it.
    testing_support::TempDir folder; // no pictures in it
    std::unique_ptr<TForm1> form;
    // Borrowed from the form, not owned.
    QMainWindow* window = nullptr;
};

TEST_F(QtErrorDialog, ShowsTheMessageWithBothButtonsAndEscapeActsLikeOk)
{
    // Expectations in a callback that does not run would pass unnoticed, so the test also checks
    // that it ran.
    bool inspected = false;
    WhenDialogOpens([&](QMessageBox& box) {
        inspected = true;
        EXPECT_EQ(box.windowTitle(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        EXPECT_EQ(box.windowTitle().toStdString(), Application->Title());
        EXPECT_EQ(box.text().toStdString(), testing_support::WithLfBreaks(testing_support::MissingMarsDialogText));
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        QStringList buttons;
        for (QAbstractButton* button : box.buttons())
            buttons << button->text();
        // The order of the buttons depends on the platform's style, so they are compared sorted.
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
        // Closes the dialog; without it the trigger below would not return.
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    // Blocks while the dialog is open, so the callback has finished when the next line runs.
    MenuEntry(window, "Mars", "Bild")->trigger();

    EXPECT_TRUE(inspected);
    EXPECT_FALSE(Application->Terminated());
    // The caption names the chosen planet even though its picture could not be loaded.
    EXPECT_EQ(form->Label1->Caption(), "Mars");
    // The window goes on working.
    MenuEntry(window, "Uranus", "Information")->trigger();
    // rfind with position 0 asks whether the text starts with this line.
    EXPECT_EQ(form->Memo1->Text().rfind("Durchmesser: 51118 km", 0), 0u);
}

TEST_F(QtErrorDialog, ReturnChoosesTheDefaultButtonOk)
{
    WhenDialogOpens([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    MenuEntry(window, "Venus", "Bild")->trigger();
    EXPECT_FALSE(Application->Terminated());
}

// A file that the picture command has to refuse, with the words that the dialog must show for it.
struct HostileCase {
    const char* name;
    std::function<void(const testing_support::TempDir&)> make; // makes "mars.png"
    // Looked for anywhere in the dialog's text, so the part that does not vary is enough.
    std::string reason;
};

// Found by gtest through the type's namespace; without it a failing case would be printed as raw
// bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface because QtErrorDialog already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class QtHostilePicture : public QtErrorDialog, public testing::WithParamInterface<HostileCase> {};

// Each file is refused at once with its reason in the dialog, and the window goes on.
TEST_P(QtHostilePicture, IsReportedQuicklyAndTheWindowGoesOn)
{
    // The window is already open here; the file has to exist before the command is triggered.
    GetParam().make(folder);
    QString shown;
    WhenDialogOpens([&](QMessageBox& box) {
        shown = box.text();
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    QElapsedTimer clock;
    clock.start();
    MenuEntry(window, "Mars", "Bild")->trigger();
    // Milliseconds, for the refusal and for showing and closing the dialog together. A plain
    // blocking open of the FIFO for reading would wait for a writer that does not come.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(shown.contains(QString::fromStdString(GetParam().reason))) << shown.toStdString();
    // This form has loaded nothing before, so a refused file leaves the image empty.
    EXPECT_TRUE(form->Image1->Picture->IsEmpty());
    EXPECT_FALSE(Application->Terminated());
    MenuEntry(window, "Jupiter", "Information")->trigger();
    EXPECT_EQ(form->Memo1->Text().rfind("Durchmesser: 142984 km", 0), 0u);
}

// Gives the fixture the name that the Mars command asks for. copy_file throws if mars.png already
// exists, so it can be called once per folder.
void Copy(const testing_support::TempDir& folder, const char* fixture)
{
    std::filesystem::copy_file(std::filesystem::path(ORBITERRA_TEST_DATA) / fixture, folder.Path() / "mars.png");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtHostilePicture,
    testing::Values(
        HostileCase{"Fifo", [](const auto& f) { ::mkfifo((f.Path() / "mars.png").c_str(), 0600); },
                    "Unable to open file \"mars.png\": it is not a regular file."},
        HostileCase{"Directory", [](const auto& f) { std::filesystem::create_directory(f.Path() / "mars.png"); },
                    "Unable to open file \"mars.png\": it is not a regular file."},
        HostileCase{"HugeFile", [](const auto& f) {
                        // resize_file needs an existing file, hence the empty one. 1LL << 40 is
                        // the 1099511627776 bytes in the message; where the file system supports
                        // sparse files, it takes up hardly any disk space.
                        std::ofstream(f.Path() / "mars.png").close();
                        std::filesystem::resize_file(f.Path() / "mars.png", 1LL << 40);
                    }, "File \"mars.png\" is too large for a picture (1099511627776 bytes; at most 67108864)."},
        HostileCase{"Truncated", [](const auto& f) { Copy(f, "broken-truncated.png"); }, "Cannot load \"mars.png\": "},
        HostileCase{"Empty", [](const auto& f) { Copy(f, "broken-empty.png"); }, "Cannot load \"mars.png\": "},
        HostileCase{"NotAPicture", [](const auto& f) { Copy(f, "broken-text.png"); }, "Cannot load \"mars.png\": "},
        HostileCase{"BadCrc", [](const auto& f) { Copy(f, "broken-crc.png"); }, "Cannot load \"mars.png\": "},
        HostileCase{"BrokenCompressedData", [](const auto& f) { Copy(f, "broken-zlib.png"); }, "Cannot load \"mars.png\": "}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// The statement runs in a child process, so ending the application does not end the other tests.
// It makes its own form instead of using the fixture, and passes only if the child exits with code
// 0 and its error output contains "terminated", which "still running" does not.
TEST(QtErrorDialogDeathTest, AbortTerminatesTheApplication)
{
    EXPECT_EXIT(
        {
            testing_support::TempDir folder;
            TForm1* form = nullptr;
            Application->CreateForm(form);
            WhenDialogOpens([](QMessageBox& box) { box.button(QMessageBox::Abort)->click(); });
            MenuEntry(testing_support::WindowOf(*form), "Saturn", "Bild")->trigger();
            Application->Run(); // returns at once: the application is terminated
            std::fprintf(stderr, Application->Terminated() ? "terminated\n" : "still running\n");
            std::exit(Application->ExitCode());
        },
        testing::ExitedWithCode(0), "terminated");
}

} // namespace
