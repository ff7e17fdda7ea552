// The main window as the user sees it, read back from the backend's real window: placement,
// menu, controls with their settings and stacking, what the commands show, and the error
// dialog. Written once, run on every backend through its WindowProbe.
#include "components/application.h"
#include "components/picture.h"
#include "expected.h"
#include "loaded_form.h"
#include "main_window/main_window.h"
#include "named_case.h"
#include "picture_files.h"
#include "temp_dir.h"
#include "window_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using testing_support::ControlView;
using testing_support::Planets;
using Strings = std::vector<std::string>;

class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        testing_support::Load(*form);
        probe = testing_support::ProbeWindow(*form);
    }

    void TearDown() override
    {
        probe.reset();
        form.reset();
    }

    testing_support::TempDir folder; // the current directory, without pictures until a test puts one there
    std::unique_ptr<TForm1> form;
    std::unique_ptr<testing_support::WindowProbe> probe;
};

TEST_F(MainWindow, OpensAtItsPlaceWithTheClientAreaBelowTheMenuBar)
{
    const testing_support::Expectations& expected = testing_support::Expected();
    EXPECT_EQ(probe->Title(), expected.caption);
    // Where the window system places every window itself (Wayland), it opens where it is put.
    if (components::CurrentBackend().PlacesWindows()) {
        EXPECT_EQ(probe->FramePosition(), std::pair(expected.window.left, expected.window.top));
    }
    EXPECT_EQ(probe->ClientSize(), (components::Size{expected.window.width, expected.window.height}));
    EXPECT_TRUE(probe->ShownNormally());
    EXPECT_TRUE(probe->HasIcon());
}

// The form decides what a close request does: a form that is not the main form is hidden and
// stays, and the application goes on.
TEST_F(MainWindow, CloseRequestFromTheWindowSystemHidesTheWindow)
{
    probe->RequestClose();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(probe->ShownNormally());
    EXPECT_FALSE(components::Application->Terminated());
}

TEST_F(MainWindow, MenuBarHasEveryPlanetThenBeenden)
{
    const testing_support::Expectations& expected = testing_support::Expected();
    Strings bar;
    for (const testing_support::ExpectedPlanet& planet : expected.planets)
        bar.push_back(planet.name);
    bar.push_back(expected.endCommand);
    EXPECT_EQ(probe->MenuCaptions(-1), bar);
    for (int planet = 0; planet < 5; ++planet)
        EXPECT_EQ(probe->MenuCaptions(planet), expected.commands) << "bar entry " << planet;
    EXPECT_EQ(probe->MenuCaptions(5), Strings{}) << "Beenden opens no menu";
    EXPECT_FALSE(probe->AnyEntryHasShortcutCheckOrImage());
}

struct ExpectedControl {
    int left, top;
    std::string kind;
    int width, height; // 0: whatever its caption takes
    std::set<std::string> traits;
};

TEST_F(MainWindow, ControlsSitWhereDesignedWithTheirSettingsAndStacking)
{
    const testing_support::Expectations& places = testing_support::Expected();
    const ExpectedControl expected[] = {
        {places.memo.left, places.memo.top, "memo", places.memo.width, places.memo.height,
         {"read-only", "wraps words", "no scroll bars", "border", "font height 11"}},
        {places.name.left, places.name.top, "label", 0, 0, {"bold", "font Arial Nova", "font height 23"}},
        {places.picture.left, places.picture.top, "image", places.picture.width, places.picture.height, {}},
        {places.credit.left, places.credit.top, "label", 0, 0, {"font height 11"}},
    };
    for (const ExpectedControl& want : expected) {
        SCOPED_TRACE(want.kind + " at " + std::to_string(want.left) + "," + std::to_string(want.top));
        const std::optional<ControlView> control = probe->ControlAt(want.left, want.top);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->kind, want.kind);
        if (want.width > 0) {
            EXPECT_EQ(std::pair(control->bounds.width, control->bounds.height), std::pair(want.width, want.height));
        }
        for (const std::string& trait : want.traits)
            EXPECT_TRUE(control->traits.count(trait)) << "missing: " << trait;
    }
    const ControlView credit = *probe->ControlAt(places.credit.left, places.credit.top);
    EXPECT_EQ(credit.text, places.creditText);
    EXPECT_LE(credit.bounds.left + credit.bounds.width, places.window.width) << "the credit fits in the window";
    EXPECT_LE(credit.bounds.top + credit.bounds.height, places.window.height);
    EXPECT_EQ(probe->ControlAt(40, 40)->text, "") << "the memo starts empty";

    // The memo, a window of its own, above the painted controls; later painted ones above
    // earlier ones.
    EXPECT_EQ(probe->StackingTopDown(), (std::vector<std::pair<int, int>>{{40, 40}, {520, 400}, {80, 207}, {40, 240}}));
}

TEST_F(MainWindow, InformationShowsTheMemosExactTextWithItsLineBreaks)
{
    for (const int planet : {0, 2, 4}) {
        probe->Choose(planet, 0);
        const std::string expected = Planets()[planet].Information();
        EXPECT_EQ(probe->ControlAt(40, 40)->text, expected) << Planets()[planet].name;
    }
}

// The memo has no scroll bars: a line that does not fit is not there for the reader.
TEST_F(MainWindow, EveryPlanetsInformationFitsTheMemoWithEveryLineVisible)
{
    for (int planet = 0; planet < 5; ++planet) {
        probe->Choose(planet, 0);
        const ControlView memo = *probe->ControlAt(40, 40);
        EXPECT_GT(memo.textHeight, 0) << Planets()[planet].name;
        EXPECT_LE(memo.textHeight, memo.viewHeight) << Planets()[planet].name;
    }
}

TEST_F(MainWindow, PictureTakesItsNaturalSizeAndTheLabelItsCaption)
{
    std::filesystem::copy_file(std::filesystem::path(ORBITERRA_DEMO_DIR) / "saturn.png", "saturn.png");
    probe->Choose(1, 1);
    const ControlView name = *probe->ControlAt(80, 207);
    EXPECT_EQ(name.text, "Saturn");
    EXPECT_EQ(name.bounds.width, form->Label1->Width());
    EXPECT_GE(name.bounds.height, 23);
    const auto image = probe->ControlAt(40, 240);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::pair(image->bounds.width, image->bounds.height), std::pair(280, 150));

    // Saturn's information empties the picture box, which keeps its size, and leaves the name.
    probe->Choose(1, 0);
    EXPECT_EQ(probe->ControlAt(80, 207)->text, "Saturn");
    EXPECT_EQ(std::pair(probe->ControlAt(40, 240)->bounds.width, probe->ControlAt(40, 240)->bounds.height),
              std::pair(280, 150));
    EXPECT_TRUE(form->Image1->Picture->IsEmpty());
}

// What a screen reader reads, the same on every platform: the text box named after the window,
// the name label by its text, the picture by its planet while it is shown, and nothing else.
TEST_F(MainWindow, ScreenReaderReadsEachControlsRoleAndName)
{
    using testing_support::ReadOut;
    const testing_support::Expectations& expected = testing_support::Expected();
    if (!probe->ControlAt(40, 40)->readOut)
        GTEST_SKIP() << "this probe reads no accessibility interface";
    std::filesystem::copy_file(std::filesystem::path(ORBITERRA_DEMO_DIR) / "saturn.png", "saturn.png");
    const auto readAt = [this](const testing_support::Place& place) { return *probe->ControlAt(place.left, place.top)->readOut; };
    const ReadOut unnamedPicture{expected.screenReader.picture, ""};

    EXPECT_EQ(readAt(expected.memo), (ReadOut{expected.screenReader.memo, expected.caption}));
    EXPECT_EQ(readAt(expected.picture), unnamedPicture) << "no picture yet";
    EXPECT_EQ(readAt(expected.credit), (ReadOut{expected.screenReader.name, expected.creditText}));

    probe->Choose(1, 1); // Saturn > Bild
    EXPECT_EQ(readAt(expected.name), (ReadOut{expected.screenReader.name, "Saturn"}));
    EXPECT_EQ(readAt(expected.picture), (ReadOut{expected.screenReader.picture, "Saturn"}));
    probe->ChooseAndAnswerWithEscape(0, 1); // Mars > Bild, mars.png missing
    EXPECT_EQ(readAt(expected.name), (ReadOut{expected.screenReader.name, "Mars"}));
    EXPECT_EQ(readAt(expected.picture), (ReadOut{expected.screenReader.picture, "Saturn"})) << "the picture still shown";
    probe->Choose(1, 0); // Saturn > Information empties the box
    EXPECT_EQ(readAt(expected.picture), unnamedPicture);
    EXPECT_EQ(readAt(expected.memo), (ReadOut{expected.screenReader.memo, expected.caption}));
}

TEST_F(MainWindow, ErrorDialogShowsTheMessageAndEscapeActsLikeOk)
{
    const auto dialog = probe->ChooseAndAnswerWithEscape(0, 1); // mars.png is missing
    ASSERT_TRUE(dialog) << "no error dialog opened";
    EXPECT_EQ(dialog->caption, components::Application->Title());
    EXPECT_EQ(dialog->text, testing_support::Expected().missingMarsText);
    EXPECT_EQ(dialog->buttons, (Strings{"Abort", "OK"}));
    EXPECT_EQ(dialog->defaultButton, "OK");
    EXPECT_TRUE(dialog->errorSymbol);
    if (dialog->readOut) {
        using testing_support::ReadOut;
        const testing_support::ScreenReaderRoles& roles = testing_support::Expected().screenReader;
        EXPECT_EQ(*dialog->readOut, (ReadOut{roles.dialog, dialog->caption}));
        std::vector<ReadOut> parts{{roles.symbol, roles.symbolName}, {roles.dialogText, dialog->text}};
        for (const std::string& button : testing_support::Expected().missingMarsButtons)
            parts.push_back({roles.buttons, button});
        std::sort(parts.begin(), parts.end());
        EXPECT_EQ(dialog->partsReadOut, parts);
    }

    EXPECT_FALSE(components::Application->Terminated());
    EXPECT_EQ(probe->ControlAt(80, 207)->text, "Mars");
    // The window goes on working.
    probe->Choose(3, 0);
    EXPECT_EQ(probe->ControlAt(40, 40)->text.rfind(Planets()[3].InformationHead(), 0), 0u);
}

// Every bad picture file, whatever is wrong with it, is refused at once with its reason in the
// error dialog, leaves the picture box as it was, and the window goes on.
struct BadPictureCase : testing_support::NamedCase {
    std::function<void()> make; // makes mars.png in the current folder
    std::string message;        // how the dialog's text begins
    bool reasonFollows;         // the decoder's reason comes after the message
};

class BadPicture : public MainWindow, public testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadPicture, IsReportedAtOnceAndTheWindowGoesOn)
{
    GetParam().make();
    const auto start = std::chrono::steady_clock::now();
    const auto dialog = probe->ChooseAndAnswerWithEscape(0, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_TRUE(dialog) << "no error dialog opened";
    const std::string& message = GetParam().message;
    EXPECT_EQ(dialog->text.substr(0, message.size()), message) << dialog->text;
    if (GetParam().reasonFollows) {
        EXPECT_GT(dialog->text.find('.', message.size()), message.size()) << "the decoder's reason follows";
    }
    EXPECT_TRUE(form->Image1->Picture->IsEmpty());
    EXPECT_EQ(probe->ControlAt(80, 207)->text, "Mars");
    EXPECT_FALSE(components::Application->Terminated());
    probe->Choose(2, 0);
    EXPECT_EQ(probe->ControlAt(40, 40)->text.rfind(Planets()[2].InformationHead(), 0), 0u);
}

std::function<void()> Fixture(const char* file)
{
    return [file] { std::filesystem::copy_file(std::filesystem::path(ORBITERRA_TEST_DATA) / file, "mars.png"); };
}

const std::string CannotLoad = "Cannot load \"mars.png\": ";

INSTANTIATE_TEST_SUITE_P(
    Files, BadPicture,
    testing::Values(
        BadPictureCase{"Truncated", Fixture("broken-truncated.png"), CannotLoad, true},
        BadPictureCase{"Empty", Fixture("broken-empty.png"), CannotLoad, true},
        BadPictureCase{"NotAPicture", Fixture("broken-text.png"), CannotLoad, true},
        BadPictureCase{"BadCrc", Fixture("broken-crc.png"), CannotLoad, true},
        BadPictureCase{"BrokenCompressedData", Fixture("broken-zlib.png"), CannotLoad, true},
        // Found by the fuzzer: 285 bytes whose last text chunk claims 2 GB.
        BadPictureCase{"ChunkLongerThanTheFile", Fixture("broken-huge-chunk.png"),
                       CannotLoad + "the file ends inside its tEXt chunk, which claims 2116388096 bytes.", false}),
    testing_support::ByName);

// The kinds of file refused before decoding; the dialog shows the error's whole text, as a
// sentence, and its line break before the advice.
std::vector<BadPictureCase> FileKindCases()
{
    std::vector<BadPictureCase> cases;
    for (const testing_support::BadFileKind& kind : testing_support::BadFileKinds()) {
        const std::string shown = kind.whole ? kind.error + ".\r\n" : kind.error;
        cases.push_back({kind.name, kind.make, shown, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadPicture, testing::ValuesIn(FileKindCases()), testing_support::ByName);

} // namespace
