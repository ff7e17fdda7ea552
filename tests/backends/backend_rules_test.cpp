// The rules of backend.h that a user can see, checked on every backend with forms built in the
// test: menu captions with mnemonics, the size of an empty label, the event loop's end, and the
// error dialog with no window open.
#include "components/application.h"
#include "components/label.h"
#include "components/menu.h"
#include "loaded_form.h"
#include "window_probe.h"

#include <gtest/gtest.h>

namespace {

using components::TForm;
using components::TLabel;
using components::TMenuItem;
using Strings = std::vector<std::string>;

template <typename Component>
Component& Add(TForm& form)
{
    return static_cast<Component&>(form.InsertComponent(std::make_unique<Component>()));
}

TMenuItem& Entry(TForm& form, std::string caption)
{
    auto& item = Add<TMenuItem>(form);
    item.SetCaption(std::move(caption));
    return item;
}

// "&" marks the mnemonic and is not shown; "&&" shows one "&".
TEST(BackendRules, MenuCaptionsShowWithoutTheirMnemonicMarks)
{
    TForm form("TPlainForm");
    auto& menu = Add<components::TMainMenu>(form);
    TMenuItem& file = Entry(form, "&Datei");
    file.Add(Entry(form, "Sp&eichern"));
    file.Add(Entry(form, "Hin && her"));
    menu.Add(file);
    menu.Add(Entry(form, "&Öffnen"));
    form.SetMenu(&menu);
    form.SetCaption("Menüs");
    form.SetClientWidth(300);
    form.SetClientHeight(100);

    const auto probe = testing_support::ProbeWindow(form);
    EXPECT_EQ(probe->MenuCaptions(-1), (Strings{"Datei", "Öffnen"}));
    EXPECT_EQ(probe->MenuCaptions(0), (Strings{"Speichern", "Hin & her"}));
}

// A label's caption takes its own width and one line's height; an empty one no width and the
// height of one line, as the label had with one character.
TEST(BackendRules, AnEmptyCaptionTakesNoWidthAndTheHeightOfOneLine)
{
    TForm form("TPlainForm");
    form.SetClientWidth(300);
    form.SetClientHeight(100);
    auto& empty = Add<TLabel>(form);
    empty.SetParent(form);
    auto& one = Add<TLabel>(form);
    one.SetCaption("M");
    one.SetTop(30);
    one.SetParent(form);
    const auto probe = testing_support::ProbeWindow(form);

    EXPECT_GT(one.Width(), 0);
    EXPECT_GT(one.Height(), 0);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), one.Height());

    // The same once shown: emptied, a label keeps its line.
    one.SetCaption("");
    EXPECT_EQ(std::pair(one.Width(), one.Height()), std::pair(0, empty.Height()));
}

TEST(BackendRules, AQuitBeforeTheLoopMakesItReturnAtOnce)
{
    components::CurrentBackend().Quit();
    components::CurrentBackend().RunLoop(); // the test's deadline ends it if it waits
    SUCCEED();
}

// Only Quit() ends the loop: a form that is not the main form hides on closing, and the loop
// goes on with no window shown.
TEST(BackendRules, HidingTheLastWindowLeavesTheLoopRunning)
{
    TForm form("TPlainForm");
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    const auto probe = testing_support::ProbeWindow(form);
    form.SetHost(*components::Application);

    bool ranAfterHiding = false;
    testing_support::PostToLoop([&] {
        form.Close();
        testing_support::PostToLoop([&] {
            ranAfterHiding = !form.Visible() && !probe->ShownNormally();
            components::CurrentBackend().Quit();
        });
    });
    components::CurrentBackend().RunLoop();
    EXPECT_TRUE(ranAfterHiding);
    EXPECT_FALSE(components::Application->Terminated());
}

// At start-up, before any form exists, an error is still reported: the dialog needs no window.
TEST(BackendRules, TheErrorDialogWorksWithNoWindowOpen)
{
    components::DialogAnswer answer = components::DialogAnswer::Abort;
    const std::string caption = components::Application->Title();
    const auto dialog = testing_support::AnswerDialogWithEscape([&] {
        answer = components::CurrentBackend().ShowErrorDialog(caption, "Kein Fenster.\r\n\r\nZweite Zeile.");
    });
    ASSERT_TRUE(dialog) << "no error dialog opened";
    EXPECT_EQ(dialog->caption, caption);
    EXPECT_EQ(dialog->text, "Kein Fenster.\r\n\r\nZweite Zeile.");
    EXPECT_EQ(dialog->buttons, (Strings{"Abort", "OK"}));
    EXPECT_EQ(dialog->defaultButton, "OK");
    EXPECT_TRUE(dialog->errorSymbol);
    EXPECT_EQ(answer, components::DialogAnswer::Ok);
}

} // namespace
