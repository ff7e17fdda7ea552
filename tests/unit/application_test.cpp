#include "components/application.h"
#include "components/errors.h"
#include "recording_backend.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using components::Application;
using testing_support::Recorder;

class TUndescribedForm : public components::TForm {
public:
    TUndescribedForm() : TForm("TUndescribedForm") {}
};

TEST(FormResource, MissingDescriptionFailsWithTheExactTextWhenRequired)
{
    components::RequireDerivedFormResource = true;
    TUndescribedForm form;
    try {
        form.LoadFromResource();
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
    EXPECT_NO_THROW(form.LoadFromResource());
    EXPECT_EQ(form.FindComponent("Memo1"), nullptr);
}

TEST(ApplicationDeathTest, FailedStartupIsReportedAndEndsWithExitCodeOne)
{
    EXPECT_EXIT(
        {
            components::RequireDerivedFormResource = true;
            TUndescribedForm* form = nullptr;
            Application->CreateForm(form);
            Application->Run();
            const bool ok = form == nullptr && Recorder().loopsRun == 0 && Recorder().dialogs.size() == 1
                            && Recorder().dialogs[0].text.rfind("Form resource TUndescribedForm not found.", 0) == 0;
            std::fprintf(stderr, ok ? "as expected\n" : "unexpected\n");
            std::exit(Application->ExitCode());
        },
        testing::ExitedWithCode(1), "orbiterra: Form resource TUndescribedForm not found(.|\n)*as expected");
}

// The order of the end: the forms are destroyed at exit, before the program's own globals.
struct GlobalWitness {
    ~GlobalWitness() { std::fprintf(stderr, "globals released\n"); }
};
GlobalWitness witness;

class TWitnessForm : public components::TForm {
public:
    TWitnessForm() : TForm("TWitnessForm") {}
    ~TWitnessForm() override { std::fprintf(stderr, "form destroyed\n"); }
};

TEST(ApplicationDeathTest, ClosingTheMainFormEndsTheLoopAndExitDestroysTheFormFirst)
{
    EXPECT_EXIT(
        {
            components::RequireDerivedFormResource = false;
            TWitnessForm* form = nullptr;
            Application->CreateForm(form);
            Application->Run();
            const bool shown = Recorder().lastForm->visible && Recorder().loopsRun == 1;
            Recorder().lastForm->PressCloseButton();
            const bool ended = Application->Terminated() && Recorder().quitCalls == 1;
            std::fprintf(stderr, shown && ended ? "closed\n" : "not closed\n");
            std::exit(Application->ExitCode());
        },
        testing::ExitedWithCode(0), "closed\nform destroyed\nglobals released");
}

TEST(Application, StoredIconIsHandedToTheWindowSystem)
{
    EXPECT_GT(Recorder().iconBytes, 1000u);
}

} // namespace
