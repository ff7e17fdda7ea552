/*
 * Runs the application object against a recording backend, from loading a form's description to
 * the end of the program. The first tests load forms whose description is absent or broken and
 * compare the exact error text. Tests that end, restart or terminate the one shared application
 * run in a child process, which reports through stderr and its exit code. The global
 * RequireDerivedFormResource keeps its value from test to test, so a test whose result depends on
 * it sets it first.
 */
#include "components/application.h"
#include "components/errors.h"
#include "components/resources.h"
#include "loaded_form.h"
#include "recording_backend.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using components::Application;
using testing_support::Recorder;

// The name given to TForm is the key its description is looked up by. None is registered under
// this one, so what happens on loading depends on RequireDerivedFormResource alone.
class TUndescribedForm : public components::TForm {
public:
    TUndescribedForm() : TForm("TUndescribedForm") {}
};

TEST(FormResource, MissingDescriptionFailsWithTheExactTextWhenRequired)
{
    components::RequireDerivedFormResource = true;
    TUndescribedForm form;
    // Caught by hand rather than with EXPECT_THROW because the whole text is compared, not just
    // the type.
    try {
        testing_support::Load(form);
        FAIL() << "created without a description";
    } catch (const components::EResNotFound& error) {
        EXPECT_STREQ(error.what(),
                     "Form resource TUndescribedForm not found. For resourceless forms CreateNew constructor must be "
                     "used. See the global variable RequireDerivedFormResource.");
    }
}

TEST(FormResource, MissingDescriptionLeavesAnEmptyFormWhenNotRequired)
{
    components::RequireDerivedFormResource = false;
    TUndescribedForm form;
    EXPECT_NO_THROW(testing_support::Load(form));
    // Looking up a name the form does not have gives null rather than an error.
    EXPECT_EQ(form.FindComponent("Memo1"), nullptr);
}

TEST(FormResource, BrokenDescriptionIsReportedWithItsFileName)
{
    class TBrokenForm : public components::TForm {
    public:
        TBrokenForm() : TForm("TBrokenForm") {}
    };
    // Static, so the registered bytes stay valid after the test returns, when the resource is
    // still registered.
    static const std::string text = R"({"class": "TBrokenForm", "Colour": 1})";
    components::RegisterResource("TBrokenForm", {components::ResourceData(reinterpret_cast<const unsigned char*>(text.data()), text.size()),
                                                 "broken.form"});
    TBrokenForm form;
    try {
        testing_support::Load(form);
        FAIL() << "a broken description was accepted";
    } catch (const components::EFormDescriptionError& error) {
        // The message joins three things: the file name given at registration, the path of the
        // offending key within the JSON, and the class whose property is unknown.
        EXPECT_STREQ(error.what(), "broken.form: /Colour: unknown property \"Colour\" of TBrokenForm");
    }
}

#if GTEST_HAS_DEATH_TEST // a death test needs processes of its own
TEST(ApplicationDeathTest, FailedStartupIsReportedAndEndsWithExitCodeOne)
{
    // The failed CreateForm() must leave the pointer null and show one dialog, and Run() must then
    // return without entering the loop. Both substrings are needed: the first shows that the
    // message also reaches stderr with the program's title before it, the second that the checks
    // inside the child held.
    EXPECT_EXIT(
        {
            components::RequireDerivedFormResource = true;
            TUndescribedForm* form = nullptr;
            Application->CreateForm(form);
            const bool reported = form == nullptr && Recorder().dialogs.size() == 1
                                  && Recorder().dialogs[0].text.rfind("Form resource TUndescribedForm not found.", 0) == 0;
            static bool loopRan = false;
            Recorder().duringLoop = [] { loopRan = true; };
            Application->Run();
            std::fprintf(stderr, reported && !loopRan ? "as expected\n" : "unexpected\n");
            std::exit(Application->ExitCode());
        },
        testing::ExitedWithCode(1),
        testing::AllOf(testing::HasSubstr("orbiterra: Form resource TUndescribedForm not found."),
                       testing::HasSubstr("as expected")));
}


// The order of the end: the forms are destroyed when the loop ends, before the program's own
// globals.
struct GlobalWitness {
    // Set only in the child process that watches the order of the end, so other processes of this
    // program print nothing when their globals go.
    bool armed = false;
    ~GlobalWitness()
    {
        if (armed)
            std::fprintf(stderr, "globals released\n");
    }
};
// Has static storage, so its destructor runs inside std::exit(), after everything Run() did.
GlobalWitness witness;

class TWitnessForm : public components::TForm {
public:
    TWitnessForm() : TForm("TWitnessForm") {}
    ~TWitnessForm() override { std::fprintf(stderr, "form destroyed\n"); }
};

TEST(ApplicationDeathTest, ClosingTheMainFormEndsTheLoopAndDestroysTheFormBeforeTheGlobals)
{
    // The expected text is searched for as one piece, so the order of its lines is what is tested.
    // "form destroyed" comes before "loop ended", which is printed right after Run(): the forms
    // must be gone by the time Run() returns, not merely by the end of the process.
    EXPECT_EXIT(
        {
            witness.armed = true;
            components::RequireDerivedFormResource = false;
            TWitnessForm* form = nullptr;
            Application->CreateForm(form);
            Recorder().duringLoop = [] {
                const bool shown = Recorder().lastForm->visible;
                Recorder().lastForm->PressCloseButton();
                const bool hidden = !Recorder().lastForm->visible;
                // Closing the main form must both mark the application terminated and ask the
                // backend to quit, exactly once.
                const bool ended = Application->Terminated() && Recorder().quitCalls == 1;
                std::fprintf(stderr, shown && hidden && ended ? "closed\n" : "not closed\n");
            };
            Application->Run();
            std::fprintf(stderr, "loop ended\n");
            std::exit(Application->ExitCode());
        },
        testing::ExitedWithCode(0), "closed\nform destroyed\nloop ended\nglobals released");
}
#endif

#if GTEST_HAS_DEATH_TEST
// Starts the application anew on a backend that names no executable, as a page's.
void RestartWithoutExecutable(const components::ProgramInfo& program)
{
    // The running application is let go before it is initialized again, and the empty title is in
    // place before Initialize() so that the new start meets it.
    Application->ReleaseAll();
    testing_support::NextExecutableTitle = "";
    int argc = 1;
    char name[] = "unit_tests";
    char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv, program);
}

// A backend without an executable's name (a page): the application names itself, and the
// backend is given the notice to leave where the window was once the program ends.
TEST(ApplicationDeathTest, WhatTheBackendCannotDoTheApplicationDoesItself)
{
    // The title falls back to the name in ProgramInfo. The notice is read only after ReleaseAll(),
    // the step that hands it over. On a mismatch the child prints both results, which then appear
    // in the failure message.
    EXPECT_EXIT(
        {
            RestartWithoutExecutable({.name = "seite", .endedNotice = "Seite beendet."});
            const bool named = Application->Title() == "seite";
            Application->ReleaseAll();
            const bool noticed = testing_support::EndedNotice == "Seite beendet.";
            std::fprintf(stderr, named && noticed ? "as expected\n" : "named=%d noticed=%d\n", named, noticed);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "as expected");
}
#endif

// A desktop backend names the program after its executable; no notice is left while it runs.
TEST(Application, TakesItsTitleFromTheExecutableAndLeavesNoNotice)
{
    EXPECT_EQ(Application->Title(), "orbiterra");
    EXPECT_FALSE(testing_support::EndedNotice);
}

TEST(Application, StoredIconIsHandedToTheWindowSystem)
{
    // A lower bound only: it tells a real icon from a missing or nearly empty one and does not
    // compare the contents.
    EXPECT_GT(Recorder().iconBytes, 1000u);
}

} // namespace
