// A form is built whole before its window exists: loading touches no backend, and the first
// Show() creates every peer from the finished state in one pass.
#include "components/application.h"
#include "components/label.h"
#include "components/memo.h"
#include "loaded_form.h"
#include "main_window/main_window.h"
#include "named_case.h"
#include "recording_backend.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <utility>

namespace {

using components::Bounds;
using testing_support::BackendCalls;
using testing_support::Recorder;

TEST(BuildThenShow, LoadingTheMainWindowCallsNoBackendAndShowingItSendsTheWholeState)
{
    TForm1 form;
    // The counter runs on through all tests of the program, so only the difference counts. It is
    // read after the constructor, which leaves the form's construction out of the measurement.
    const int beforeLoading = BackendCalls;
    testing_support::Load(form);
    EXPECT_EQ(BackendCalls, beforeLoading) << "loading only builds the components";
    EXPECT_EQ(form.Peer(), nullptr);

    form.Show();

    // What the one pass sent is the whole state.
    const auto& peer = *Recorder().lastForm;
    EXPECT_TRUE(peer.visible);
    EXPECT_EQ(peer.caption, "Orbiterra");
    EXPECT_EQ(peer.menu.size(), 16u);
    EXPECT_EQ(peer.memo->bounds, (Bounds{40, 40, 461, 128}));
    EXPECT_TRUE(peer.memo->readOnly);
    ASSERT_EQ(peer.labels.size(), 2u);
    EXPECT_EQ(peer.labels[0]->font, form.Label1->Font());
    EXPECT_EQ(peer.labels[1]->caption, form.Label2->Caption());
    // The credit's size is its caption's in the recording backend's font.
    EXPECT_EQ(peer.labels[1]->bounds, (Bounds{520, 400, static_cast<int>(form.Label2->Caption().size()) * 10, 16}));
    // The size worked out from the caption must also come back to the component, or the form and
    // its peer would disagree about where the label lies.
    EXPECT_EQ(form.Label2->BoundsRect(), peer.labels[1]->bounds);
    EXPECT_EQ(peer.image->bounds, (Bounds{40, 240, 90, 90}));
}

TEST(BuildThenShow, AControlPlacedOnAShownFormGetsItsPeerAtOnceInItsPlaceOfTheStacking)
{
    components::TForm form("TPlainForm");
    // InsertComponent() takes over the object and returns a reference to its base type. The cast
    // is valid because the object was created as a TLabel in the same statement.
    auto& first = static_cast<components::TLabel&>(form.InsertComponent(std::make_unique<components::TLabel>()));
    form.PlaceControl(first);
    testing_support::ShowHosted(form);
    auto& peer = *Recorder().lastForm;

    // Inserting alone makes no peer; PlaceControl() does. Text and bounds are set in between, so
    // the new peer must start with both.
    auto& memo = static_cast<components::TMemo&>(form.InsertComponent(std::make_unique<components::TMemo>()));
    memo.SetText("schon da");
    memo.SetBounds({1, 2, 30, 40});
    form.PlaceControl(memo);
    ASSERT_NE(peer.memo, nullptr);
    EXPECT_EQ(peer.memo->text, "schon da");
    EXPECT_EQ(peer.memo->bounds, (Bounds{1, 2, 30, 40}));

    auto& second = static_cast<components::TLabel&>(form.InsertComponent(std::make_unique<components::TLabel>()));
    second.SetCaption("neu");
    form.PlaceControl(second);
    ASSERT_EQ(peer.labels.size(), 2u);
    // The recording backend's font is 10 wide per character, so the three letters of "neu" give
    // 30.
    EXPECT_EQ(second.Width(), 30) << "sized by its caption as it is placed";
    // From the bottom up: the painted labels in the order placed, the memo's window on top.
    EXPECT_EQ(peer.stacking, (std::vector<components::ControlPeer*>{peer.labels[0], peer.labels[1], peer.memo}));
}

// Where the window system places windows itself, the form keeps its position but never asks.
TEST(BuildThenShow, APositionTheBackendCannotSetIsKeptAndNotSent)
{
    // The recorder is shared by all tests, so the flag is set back below, once the form has been
    // shown and moved.
    Recorder().placesWindows = false;
    TForm1 form;
    testing_support::Load(form);
    form.Show();
    form.SetLeft(5);
    Recorder().placesWindows = true;

    const auto& peer = *Recorder().lastForm;
    EXPECT_EQ(std::pair(peer.left, peer.top), std::pair(0, 0));
    // Left is the 5 just set and top is the 40 from the stored description: the form remembers
    // both although the peer stayed at 0,0. The client size is not a position and is still sent.
    EXPECT_EQ(std::pair(form.BoundsRect().left, form.BoundsRect().top), std::pair(5, 40));
    EXPECT_EQ(std::pair(peer.clientWidth, peer.clientHeight), std::pair(712, 439));
}

struct CaptionCase : testing_support::NamedCase {
    std::string caption;
    std::string shown;
    // An index into the shown text, not into the caption, and empty when no letter is marked.
    std::optional<std::size_t> mnemonic;
};

class MenuCaptions : public testing::TestWithParam<CaptionCase> {};

TEST_P(MenuCaptions, SplitAtTheirMnemonicMark)
{
    const components::MenuCaption parsed = components::ParseMenuCaption(GetParam().caption);
    EXPECT_EQ(parsed.text, GetParam().shown);
    EXPECT_EQ(parsed.mnemonic, GetParam().mnemonic);
}

// In "Sp&eichern" the mark at index 2 is dropped, so the e takes its place and the mnemonic is 2.
// "&&&a" reads as a doubled mark, shown as one "&", and then a mark before the a, which is now at
// index 1. In "&a&b" the second mark is removed from the text too but does not move the mnemonic.
// A mark with nothing after it, as in "Ende&", marks no letter and stays visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuCaptions,
    testing::Values(CaptionCase{"Plain", "Bild", "Bild", std::nullopt},
                    CaptionCase{"First", "&Datei", "Datei", 0},
                    CaptionCase{"Inside", "Sp&eichern", "Speichern", 2},
                    CaptionCase{"Doubled", "Hin && her", "Hin & her", std::nullopt},
                    CaptionCase{"DoubledThenMark", "&&&a", "&a", 1},
                    CaptionCase{"OnlyTheFirstMarkCounts", "&a&b", "ab", 0},
                    CaptionCase{"MarkAtTheEndStays", "Ende&", "Ende&", std::nullopt},
                    CaptionCase{"BeforeAnUmlaut", "&Öffnen", "Öffnen", 0},
                    CaptionCase{"Empty", "", "", std::nullopt}),
    testing_support::ByName);

} // namespace
