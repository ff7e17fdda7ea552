// The ten commands of the main window, chosen through its menu as a user would, on the
// recording backend.
#include "components/application.h"
#include "components/errors.h"
#include "expected.h"
#include "loaded_form.h"
#include "main_window/main_window.h"
#include "recording_backend.h"
#include "temp_dir.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace {

using testing_support::FakePng;
using testing_support::Planets;
using testing_support::Recorder;
using testing_support::RecordingFormPeer;

// The folder member is built before SetUp() runs and is the current folder during the test, so a
// picture the test has not written there is a missing file.
class MainWindowCommands : public testing::Test {
protected:
    // The peer can be fetched only after Show(), which creates it. The dialogs are cleared last
    // because the recorder outlives the single test.
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        testing_support::Load(*form);
        form->Show();
        peer = Recorder().lastForm;
        Recorder().dialogs.clear();
    }

    void Choose(TMenuItem* item) { peer->Choose(*item); }

    testing_support::TempDir folder;
    std::unique_ptr<TForm1> form;
    RecordingFormPeer* peer = nullptr;
};

// Each planet's two commands, in menu order.
struct PlanetCommands {
    // Pointers to members, since the table exists before any form does; a test applies them to its
    // own form with form.get()->*c.information.
    TMenuItem* TForm1::*information;
    TMenuItem* TForm1::*picture;
    bool informationClearsPicture;
};

// The tests use one row number for this table and for Planets(), so both must keep the same order
// and length.
const PlanetCommands Commands[] = {
    {&TForm1::Mars_Info, &TForm1::Mars_Bild, false},
    {&TForm1::Saturn_Info, &TForm1::Saturn_Bild, true},
    {&TForm1::Jupiter_Info, &TForm1::Jupiter_Bild, true},
    {&TForm1::Uranus_Info, &TForm1::Uranus_Bild, false},
    {&TForm1::Venus_Info, &TForm1::Venus_Bild, false},
};

TEST_F(MainWindowCommands, InformationWritesTheMemoAndClearsThePictureOnlyForSaturnAndJupiter)
{
    folder.Write("shown.png", FakePng(30, 20));
    // The picture is loaded anew for each row because Saturn and Jupiter clear it, and the label
    // and the memo get known texts so that a change, or the lack of one, shows.
    for (std::size_t row = 0; row < Planets().size(); ++row) {
        const PlanetCommands& c = Commands[row];
        SCOPED_TRACE(Planets()[row].name);
        form->Label1->SetCaption("Vorher");
        form->Image1->Picture->LoadFromFile("shown.png");
        form->Memo1->SetText("alter Text");

        Choose(form.get()->*c.information);
        Choose(form.get()->*c.information); // a second time replaces the text, it does not add to it

        const std::string expected = Planets()[row].Information();
        EXPECT_EQ(form->Memo1->Text(), expected);
        // The form's control and its peer are compared separately: a text kept in the control but
        // not passed on would leave the window unchanged.
        EXPECT_EQ(peer->memo->text, expected);
        EXPECT_EQ(form->Image1->Picture->IsEmpty(), c.informationClearsPicture);
        EXPECT_EQ(peer->image->bitmap == nullptr, c.informationClearsPicture);
        EXPECT_EQ(form->Image1->BoundsRect(), (components::Bounds{40, 240, 30, 20})) << "the box keeps its size";
        EXPECT_EQ(form->Label1->Caption(), "Vorher");
        EXPECT_TRUE(Recorder().dialogs.empty());
    }
}

// Whatever reaches the form while a command's error dialog is open is dropped, as a modal
// dialog holds it back: no second command, no close.
TEST_F(MainWindowCommands, EventsArrivingWhileTheErrorDialogIsOpenAreDropped)
{
    form->Show();
    // Runs while the dialog for the missing picture is open. Had Venus_Info run, the memo would no
    // longer be empty; had the close button worked, the form would be hidden.
    Recorder().duringDialog = [this] {
        Choose(form->Venus_Info);
        peer->PressCloseButton();
    };
    Choose(form->Mars_Bild); // no mars.png here
    EXPECT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_EQ(form->Memo1->Text(), "");
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(peer->visible);

    Choose(form->Venus_Info);
    EXPECT_NE(form->Memo1->Text(), "") << "commands run again once the dialog has closed";
}

TEST_F(MainWindowCommands, ClearingAPictureThatWasNeverLoadedKeepsTheDesignedSize)
{
    // Saturn_Info clears the picture, here one that is already empty. The box must stay at 90 by
    // 90 and not shrink to nothing.
    Choose(form->Saturn_Info);
    EXPECT_EQ(form->Image1->BoundsRect(), (components::Bounds{40, 240, 90, 90}));
}

TEST_F(MainWindowCommands, PictureShowsTheNameAndTakesThePicturesSize)
{
    // The width grows by 10 with each planet, 50 for Mars and 60 for Saturn, so a size or bitmap
    // left over from the row before cannot pass.
    int width = 50;
    for (std::size_t row = 0; row < Planets().size(); ++row) {
        SCOPED_TRACE(Planets()[row].name);
        folder.Write(Planets()[row].pictureFile, FakePng(width, 40));
        form->Memo1->SetText("bleibt");

        Choose(form.get()->*Commands[row].picture);

        EXPECT_EQ(form->Label1->Caption(), Planets()[row].name);
        EXPECT_EQ(form->Image1->BoundsRect(), (components::Bounds{40, 240, width, 40}));
        EXPECT_EQ(peer->image->bounds, (components::Bounds{40, 240, width, 40}));
        // Stops the test here if there is no bitmap, as the next line reads through the pointer.
        ASSERT_NE(peer->image->bitmap, nullptr);
        EXPECT_EQ(peer->image->bitmap->width, width);
        EXPECT_EQ(peer->image->accessibleName, Planets()[row].name) << "a screen reader's name for the picture";
        EXPECT_EQ(form->Memo1->Text(), "bleibt");
        EXPECT_TRUE(Recorder().dialogs.empty());
        width += 10;
    }
}

TEST_F(MainWindowCommands, FailedPictureSetsTheNameKeepsTheOldPictureAndIsReported)
{
    folder.Write("saturn.png", FakePng(70, 30));
    // The third argument makes a file that exists and can be read but that the decoder rejects, so
    // this load fails at a later step than the one for the missing mars.png.
    folder.Write("jupiter.png", FakePng(10, 10, false));
    Choose(form->Saturn_Bild);
    // Kept as an address: the same pointer after the two failures shows that the bitmap was not
    // replaced, not even by an equal one.
    const components::Bitmap* saturn = peer->image->bitmap;

    Choose(form->Mars_Bild);    // missing
    Choose(form->Jupiter_Bild); // broken

    // The label already names Jupiter while the picture is still Saturn's: a command sets the
    // caption even when its load then fails, whereas the accessible name changes only with the
    // picture.
    EXPECT_EQ(form->Label1->Caption(), "Jupiter");
    EXPECT_EQ(peer->image->bitmap, saturn);
    EXPECT_EQ(peer->image->accessibleName, "Saturn") << "the picture shown keeps its own name";
    EXPECT_EQ(form->Image1->BoundsRect(), (components::Bounds{40, 240, 70, 30}));
    ASSERT_EQ(Recorder().dialogs.size(), 2u);
    EXPECT_EQ(Recorder().dialogs[0].caption, "orbiterra");
    EXPECT_EQ(Recorder().dialogs[0].text, testing_support::Expected().missingMarsText);
    // rfind with position 0 can match only at the start, so this tests how the text begins and
    // leaves the instructions after it open.
    EXPECT_EQ(Recorder().dialogs[1].text.rfind("Cannot load \"jupiter.png\": recorded decoder rejects the data.\r\n", 0), 0u);

    // After OK every command still works.
    Choose(form->Saturn_Bild);
    EXPECT_EQ(form->Label1->Caption(), "Saturn");
    Choose(form->Venus_Info);
    EXPECT_EQ(form->Memo1->Text().rfind(Planets()[4].InformationHead(), 0), 0u);
}

TEST_F(MainWindowCommands, PictureThenInformationOfTheSamePlanet)
{
    folder.Write("saturn.png", FakePng(70, 30));
    Choose(form->Saturn_Bild);
    Choose(form->Saturn_Info);
    EXPECT_EQ(form->Label1->Caption(), "Saturn");
    EXPECT_TRUE(form->Image1->Picture->IsEmpty());
    // Clearing keeps the 70 by 30 of the last picture; the box does not return to its designed 90
    // by 90.
    EXPECT_EQ(form->Image1->BoundsRect(), (components::Bounds{40, 240, 70, 30}));
    EXPECT_EQ(peer->image->accessibleName, "") << "an empty box has no name";
    Choose(form->Mars_Bild); // missing
    EXPECT_EQ(peer->image->accessibleName, "") << "nor after a load that failed";
    Recorder().dialogs.clear();

    Choose(form->Saturn_Bild);
    // Mars_Info, unlike Saturn_Info above, leaves the picture alone, so Saturn's stays in the box
    // beside the text about Mars.
    Choose(form->Mars_Info);
    EXPECT_EQ(form->Label1->Caption(), "Saturn");
    EXPECT_FALSE(form->Image1->Picture->IsEmpty());
}

TEST_F(MainWindowCommands, PicturesAreLookedUpInTheCurrentDirectoryAtTheTimeOfTheCommand)
{
    // The file lies in the folder that was current when the form was loaded and shown. The command
    // must still fail, which shows that the path is not settled before the command runs.
    folder.Write("mars.png", FakePng(11, 11));
    testing_support::TempDir elsewhere; // now the current directory, without pictures
    Choose(form->Mars_Bild);
    ASSERT_EQ(Recorder().dialogs.size(), 1u);
    EXPECT_EQ(Recorder().dialogs[0].text.rfind("Unable to open file \"mars.png\".", 0), 0u);
}

TEST_F(MainWindowCommands, BeendenClosesTheWindowLikeItsCloseButton)
{
    // The item's name does not tell what it does, so its caption is checked before it is chosen.
    EXPECT_EQ(form->MenuItem1->Caption(), "Beenden");
    form->Show();
    Choose(form->MenuItem1);
    // Closing hides the window but destroys neither the form nor its peer, so both can still be
    // asked.
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(peer->visible);
}

} // namespace
