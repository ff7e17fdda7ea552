// The rules of backend.h that a user can see, checked on every backend with forms built in the
// test: menu captions with mnemonics, a menu bar given to a shown window, "&" in a label, the
// size of an empty label, a control placed once, the event loop's end, and the error dialog with
// no window open.
#include "components/application.h"
#include "components/label.h"
#include "components/menu.h"
#include "loaded_form.h"
#include "window_probe.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

// A form without a description, with a client area of 300 x 100.
struct PlainForm : TForm {
    PlainForm() : TForm("TPlainForm")
    {
        SetClientWidth(300);
        SetClientHeight(100);
    }
};

// A label with `caption`, placed on the form.
TLabel& PlacedLabel(TForm& form, std::string caption)
{
    auto& label = Add<TLabel>(form);
    label.SetCaption(std::move(caption));
    form.PlaceControl(label);
    return label;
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
    PlainForm form;
    auto& menu = Add<components::TMainMenu>(form);
    TMenuItem& file = Entry(form, "&Datei");
    file.Add(Entry(form, "Sp&eichern"));
    file.Add(Entry(form, "Hin && her"));
    menu.Add(file);
    menu.Add(Entry(form, "&Öffnen"));
    form.SetMenu(&menu);
    form.SetCaption("Menüs");

    const auto probe = testing_support::ProbeWindow(form);
    EXPECT_EQ(probe->MenuCaptions(-1), (Strings{"Datei", "Öffnen"}));
    EXPECT_EQ(probe->MenuCaptions(0), (Strings{"Speichern", "Hin & her"}));
}

// A menu bar given to a window that is shown already appears there, and the client area keeps
// its size: the window grows by the bar.
TEST(BackendRules, AMenuBarGivenToAShownWindowAppearsAndTheClientAreaKeepsItsSize)
{
    PlainForm form;
    const auto probe = testing_support::ProbeWindow(form);
    EXPECT_EQ(probe->MenuCaptions(-1), Strings{});

    auto& menu = Add<components::TMainMenu>(form);
    TMenuItem& file = Entry(form, "&Datei");
    file.Add(Entry(form, "&Beenden"));
    menu.Add(file);
    form.SetMenu(&menu);
    EXPECT_EQ(probe->MenuCaptions(-1), (Strings{"Datei"}));
    EXPECT_EQ(probe->MenuCaptions(0), (Strings{"Beenden"}));
    EXPECT_EQ(probe->ClientSize(), (components::Size{300, 100}));
}

// A label shows its caption as it is: "&" marks no mnemonic there.
TEST(BackendRules, ALabelShowsAnAmpersandAsItIs)
{
    PlainForm form;
    PlacedLabel(form, "&Hin && her");
    const auto probe = testing_support::ProbeWindow(form);
    const auto shown = probe->ControlAt(0, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "&Hin && her");
}

// A control lies on one form, once: placing it again, there or on another form, is refused, and
// the window keeps one control.
TEST(BackendRules, AControlIsPlacedOnce)
{
    PlainForm form;
    TLabel& label = PlacedLabel(form, "Einmal");
    const auto probe = testing_support::ProbeWindow(form);

    TForm other("TPlainForm");
    EXPECT_THROW(form.PlaceControl(label), std::logic_error);
    EXPECT_THROW(other.PlaceControl(label), std::logic_error);
    EXPECT_EQ(label.Parent(), &form);
    EXPECT_EQ(probe->StackingTopDown().size(), 1u);
}

// A label's caption takes its own width and one line's height; an empty one no width and the
// height of one line, as the label had with one character.
TEST(BackendRules, AnEmptyCaptionTakesNoWidthAndTheHeightOfOneLine)
{
    PlainForm form;
    TLabel& empty = PlacedLabel(form, "");
    auto& one = Add<TLabel>(form);
    one.SetCaption("M");
    one.SetTop(30);
    form.PlaceControl(one);
    const auto probe = testing_support::ProbeWindow(form);

    EXPECT_GT(one.Width(), 0);
    EXPECT_GT(one.Height(), 0);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), one.Height());

    // The same once shown: emptied, a label keeps its line.
    one.SetCaption("");
    EXPECT_EQ(std::pair(one.Width(), one.Height()), std::pair(0, empty.Height()));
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

// A Quit() before the loop makes it return before it handles any event, and only once: the next
// loop runs until a Quit() of its own.
TEST(BackendRules, AQuitBeforeTheLoopMakesItReturnAtOnceOnce)
{
    int stepsRun = 0;
    components::CurrentBackend().Quit();
    testing_support::PostToLoop([&] {
        ++stepsRun;
        components::CurrentBackend().Quit();
    });
    components::CurrentBackend().RunLoop();
    EXPECT_EQ(stepsRun, 0) << "the loop handled an event before it returned";
    components::CurrentBackend().RunLoop();
    EXPECT_EQ(stepsRun, 1) << "the second loop did not wait for its own Quit()";
}

} // namespace
