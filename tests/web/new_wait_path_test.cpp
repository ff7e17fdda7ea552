// A path to a wait that the program itself never takes: the error dialog asked for through a
// virtual call of a class of the test's own, whose target is chosen at run time. This build
// has no wait checks, as the shipped program has none: had the instrumentation missed the new
// path, the wait would go on as if it had returned, and the dialog's answer would not come back
// where it was asked for.
#include "components/application.h"
#include "components/backend.h"
#include "window_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class Notice {
public:
    virtual ~Notice() = default;
    virtual components::DialogAnswer Tell(const std::string& text) = 0;
};

class DialogNotice : public Notice {
public:
    components::DialogAnswer Tell(const std::string& text) override
    {
        ++m_told;
        const components::DialogAnswer answer =
            components::CurrentBackend().ShowErrorDialog(components::Application->Title(), text);
        m_answered = true;
        return answer;
    }
    int m_told = 0;
    bool m_answered = false;
};

class SilentNotice : public Notice {
public:
    components::DialogAnswer Tell(const std::string&) override { return components::DialogAnswer::Abort; }
};

// Which one is known only at run time, so that the call stays an indirect one.
std::unique_ptr<Notice> NoticeFor(const char* setting)
{
    if (setting && std::string(setting) == "silent")
        return std::make_unique<SilentNotice>();
    return std::make_unique<DialogNotice>();
}

TEST(NewWaitPath, TheDialogReachedThroughANewVirtualCallAnswersWhereItWasAsked)
{
    const std::unique_ptr<Notice> notice = NoticeFor(std::getenv("ORBITERRA_NOTICE"));
    auto* dialogNotice = dynamic_cast<DialogNotice*>(notice.get());
    ASSERT_NE(dialogNotice, nullptr);
    components::DialogAnswer answer = components::DialogAnswer::Abort;
    int returned = 0;
    const auto dialog = testing_support::AnswerDialogWithEscape([&] {
        answer = notice->Tell("Ein neuer Weg.");
        ++returned;
    });
    ASSERT_TRUE(dialog) << "no error dialog opened";
    EXPECT_EQ(dialog->text, "Ein neuer Weg.");
    EXPECT_EQ(dialogNotice->m_told, 1);
    EXPECT_TRUE(dialogNotice->m_answered);
    EXPECT_EQ(returned, 1);
    // Escape acts as OK.
    EXPECT_EQ(answer, components::DialogAnswer::Ok);
}

} // namespace
