/*
 * Checks how an error becomes the text of a dialog and what the application does once the dialog
 * is answered. Some tests call the text functions directly; the others pass exceptions through
 * Application->HandleException() or a menu command and read the dialogs Recorder() has noted. The
 * recorder and the application are shared by the tests, so the dialog list is cleared before it is
 * counted, and Abort is answered only in a child process.
 */
#include "components/application.h"
#include "components/error_report.h"
#include "components/errors.h"
#include "components/menu.h"
#include "expected.h"
#include "loaded_form.h"
#include "named_case.h"
#include "recording_backend.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using components::Application;
using components::DialogAnswer;
using testing_support::Recorder;

struct MessageCase : testing_support::NamedCase {
    std::string message;
    std::string shown;
};

class ErrorMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(ErrorMessage, IsShownAsUtf8EndingWithAFullStop)
{
    EXPECT_EQ(components::NormalizedErrorMessage(GetParam().message), GetParam().shown);
}

// A message that is not valid UTF-8 as a whole is read byte by byte as Windows-1252: the cut-off
// E2 82 becomes the two characters E2 and 201A, not an error. The full stop is left out only after
// another full stop or for an empty text. Literals are split before "e" because a hex escape would
// take that letter in as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorMessage,
    testing::Values(
        MessageCase{"Empty", "", ""},
        MessageCase{"Plain", "Unable to open file \"mars.png\"", "Unable to open file \"mars.png\"."},
        MessageCase{"AlreadyEndsWithFullStop", "Fertig.", "Fertig."},
        MessageCase{"OtherPunctuation", "Wirklich?", "Wirklich?."},
        MessageCase{"EndsWithLineBreak", "Zeile\r\n", "Zeile\r\n."},
        MessageCase{"ValidUtf8", "Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e."},
        MessageCase{"Cp1252Umlauts", "Gr\xF6\xDF" "e", "Gr\xC3\xB6\xC3\x9F" "e."},
        MessageCase{"Cp1252EuroAndQuotes", "\x80 \x84x\x93", "\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C."},
        MessageCase{"Cp1252UndefinedByte", "a\x81", "a\xC2\x81."},
        MessageCase{"OverlongUtf8IsNotUtf8", "\xC0\xAF", "\xC3\x80\xC2\xAF."},
        MessageCase{"SurrogateIsNotUtf8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC."},
        MessageCase{"TruncatedUtf8", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A."}),
    testing_support::ByName);

TEST(ErrorReport, DialogTextHasTheMessageAndBothInstructions)
{
    EXPECT_EQ(components::ErrorReportText("Unable to open file \"mars.png\""), testing_support::Expected().missingMarsText);
}

TEST(ErrorReport, OkGoesOnAndTheTitleIsTheExecutableName)
{
    Recorder().dialogs.clear();
    Application->HandleException(components::EFOpenError("Unable to open file \"x.png\""));
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_EQ(Recorder().dialogs[0].caption, Application->Title());
    EXPECT_EQ(Application->Title(), "orbiterra");
    EXPECT_FALSE(Application->Terminated());
}

#if GTEST_HAS_DEATH_TEST // a death test needs processes of its own
// Abort changes the one application object for good, so it runs in a child process.
TEST(ErrorReportDeathTest, AbortTerminatesRunsNoFurtherCommandAndShowsNoFurtherDialog)
{
    // The child exits with 0 either way, so the verdict is the text on stderr. The first Choose
    // runs the handler and its exception is answered with Abort; the second must leave runs at 1,
    // and the exception handled afterwards must add no second dialog.
    EXPECT_EXIT(
        {
            components::TForm form("TPlainForm");
            testing_support::ShowHosted(form);
            components::TMenuItem item;
            int runs = 0;
            item.OnClick = [&](components::TObject*) { ++runs; throw components::Exception("Fehler"); };
            Recorder().answers = {DialogAnswer::Abort};
            Recorder().dialogs.clear();

            Recorder().lastForm->Choose(item);
            Recorder().lastForm->Choose(item);
            Application->HandleException(components::Exception("noch einer"));

            const bool ok = runs == 1 && Recorder().dialogs.size() == 1 && Application->Terminated()
                            && Recorder().quitCalls > 0;
            std::fprintf(stderr, ok ? "as expected\n" : "runs=%d dialogs=%zu\n", runs, Recorder().dialogs.size());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "as expected");
}
#endif

TEST(ErrorReport, ErrorsOfEveryKindReachTheReportFromAMenuCommand)
{
    components::TForm form("TPlainForm");
    testing_support::ShowHosted(form);
    components::TMenuItem item;
    int kind = 0;
    // Reads kind by reference, so the same command throws a standard exception first and then an
    // int, which carries no message at all.
    item.OnClick = [&](components::TObject*) {
        if (kind == 0)
            throw std::runtime_error("aus der Bibliothek");
        throw 42;
    };
    Recorder().dialogs.clear();
    Recorder().lastForm->Choose(item);
    kind = 1;
    Recorder().lastForm->Choose(item);
    ASSERT_EQ(Recorder().dialogs.size(), 2u);
    // 19 characters are the message's 18 and the full stop added to it.
    EXPECT_EQ(Recorder().dialogs[0].text.substr(0, 19), "aus der Bibliothek.");
    EXPECT_EQ(Recorder().dialogs[1].text.substr(0, 14), "Unknown error.");
}

} // namespace
