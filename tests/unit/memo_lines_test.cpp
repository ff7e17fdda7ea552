/*
 * Shows where Lines.Add() puts an entry in a memo's text and that the widget follows each change.
 * A table covers the text alone, on a memo without a form; a second test places a memo on a shown
 * form and compares the peer's text.
 */
#include "components/application.h"
#include "components/memo.h"
#include "loaded_form.h"
#include "named_case.h"
#include "recording_backend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using components::TMemo;

struct LinesCase : testing_support::NamedCase {
    std::string initialText;
    std::vector<std::string> entries;
    std::string expected;
};

class MemoLines : public testing::TestWithParam<LinesCase> {};

TEST_P(MemoLines, AddInsertsAtTheStartOfTheLastLine)
{
    const LinesCase& c = GetParam();
    TMemo memo;
    memo.SetText(c.initialText);
    for (const auto& entry : c.entries)
        memo.Lines.Add(entry);
    EXPECT_EQ(memo.Lines.Text(), c.expected);
}

// Each entry gets a break of its own, even one that already ends in a break. Adding "neu" to
// "a\r\nb" puts it before the b, the start of the last line, which gives "a\r\nneu\r\nb".
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoLines,
    testing::Values(
        LinesCase{"EntryWithoutBreak", "", {"eins"}, "eins\r\n"},
        LinesCase{"EntriesWithoutBreaks", "", {"eins", "zwei"}, "eins\r\nzwei\r\n"},
        LinesCase{"EntryWithOwnBreakLeavesEmptyLine", "", {"eins\r\n", "zwei"}, "eins\r\n\r\nzwei\r\n"},
        LinesCase{"InformationShape", "", {"Durchmesser: 6792 km\r\n", "Temperatur: -133 °C\r\n", "Text"},
                  "Durchmesser: 6792 km\r\n\r\nTemperatur: -133 °C\r\n\r\nText\r\n"},
        LinesCase{"TextWithoutFinalBreak", "alt", {"neu"}, "neu\r\nalt"},
        LinesCase{"LastLineNotEmpty", "a\r\nb", {"neu"}, "a\r\nneu\r\nb"},
        LinesCase{"EmptyEntry", "", {""}, "\r\n"}),
    testing_support::ByName);

TEST(MemoLinesClear, EmptiesTheTextAndTheWidgetShowsIt)
{
    components::TForm form("TPlainForm");
    testing_support::ShowHosted(form);
    // The form takes ownership and returns a reference to the base type, hence the cast.
    auto& memo = static_cast<TMemo&>(form.InsertComponent(std::make_unique<TMemo>()));
    form.PlaceControl(memo);
    memo.Lines.Add("eins\r\n");
    memo.Lines.Add("ä");
    EXPECT_EQ(testing_support::Recorder().lastForm->memo->text, "eins\r\n\r\nä\r\n");

    memo.Lines.Clear();
    memo.Lines.Add("zwei");
    EXPECT_EQ(memo.Text(), "zwei\r\n");
    EXPECT_EQ(testing_support::Recorder().lastForm->memo->text, "zwei\r\n");
}

} // namespace
