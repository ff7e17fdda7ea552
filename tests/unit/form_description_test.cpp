/*
 * Checks how a JSON form description becomes a live form, first with the shipped description in
 * TForm1 and then with small texts read into TTestForm. The shipped tests compare the components'
 * own properties and, once the form has been shown, what arrived in the peer that the recorder
 * keeps as lastForm. The small texts are written out whole or come from Description(), which
 * splices fragments into one valid text. Those that must be refused run through one parameterised
 * test, which compares the error message with a table.
 */
#include "components/errors.h"
#include "components/form_reader.h"
#include "components/label.h"
#include "components/memo.h"
#include "components/menu.h"
#include "loaded_form.h"
#include "main_window/main_window.h"
#include "named_case.h"
#include "recording_backend.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <utility>

#include <array>
#include <string>
#include <vector>

namespace {

using components::Bounds;
using components::EFormDescriptionError;
using components::ControlPeer;
using components::TForm;
using components::TMenuItem;
using testing_support::Recorder;

// The shipped description: every component and handler it names exists and lands where the
// window expects it.
TEST(ShippedDescription, BuildsTheMainWindow)
{
    TForm1 form;
    // A failed load ends the test here, because the checks below dereference members such as Memo1
    // that start to mean something only once the description has been read.
    ASSERT_NO_THROW(testing_support::Load(form));
    form.Show();
    // Taken after Show() and bound once, so every check below looks at the same peer.
    const auto& peer = *Recorder().lastForm;

    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(peer.caption, "Orbiterra");
    // Coordinates are compared as pairs so that a failure prints both values of the place or size.
    EXPECT_EQ(std::pair(peer.left, peer.top), std::pair(607, 40));
    EXPECT_EQ(std::pair(peer.clientWidth, peer.clientHeight), std::pair(712, 439));
    EXPECT_EQ(form.DesignTimePPI(), 120);
    EXPECT_EQ(form.Menu(), form.MainMenu1);

    EXPECT_EQ(form.Memo1->BoundsRect(), (Bounds{40, 40, 461, 128}));
    // Read-only is checked twice: here as the property the description set, and on the next line
    // as the state that reached the peer's memo.
    EXPECT_TRUE(form.Memo1->ReadOnly());
    EXPECT_TRUE(peer.memo->readOnly);
    EXPECT_EQ(form.Memo1->Text(), "");
    // The picture is still empty, so this is the described box although AutoSize is on. A loaded
    // picture would replace the 90 by 90 with its own size.
    EXPECT_EQ(form.Image1->BoundsRect(), (Bounds{40, 240, 90, 90}));
    EXPECT_TRUE(form.Image1->AutoSize());
    EXPECT_TRUE(form.Image1->Picture->IsEmpty());

    EXPECT_EQ(form.Label1->Caption(), "");
    EXPECT_EQ(std::pair(form.Label1->Left(), form.Label1->Top()), std::pair(80, 207));
    const components::TFont& font = form.Label1->Font();
    EXPECT_EQ(font.family, "Arial Nova");
    EXPECT_EQ(font.height, -23);
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.pitch, components::FontPitch::Variable);
    EXPECT_EQ(font.charSet, components::FontCharSet::Ansi);
    EXPECT_EQ(font.quality, components::FontQuality::Draft);
    EXPECT_FALSE(form.Label1->ParentFont());
    EXPECT_FALSE(form.Label1->ParentColor());
    // Compares the whole font, so the members checked one by one above are vouched for in the
    // peer's label as well.
    EXPECT_EQ(peer.labels.at(0)->font, font);

    EXPECT_EQ(std::pair(form.Label2->Left(), form.Label2->Top()), std::pair(520, 400));
    EXPECT_FALSE(form.Label2->Caption().empty());
}

TEST(ShippedDescription, MenuEntriesInOrderBoundToTheirHandlers)
{
    // The form is not shown here: the menu tree and its handlers are complete as soon as the
    // description has been read.
    TForm1 form;
    testing_support::Load(form);
    const std::vector<std::string> planets{"Mars", "Saturn", "Jupiter", "Uranus", "Venus"};
    const auto& entries = form.MainMenu1->Items();
    // Five planets and the closing entry. The size is asserted, not just expected, because the
    // loop and entries[5] index without a check of their own.
    ASSERT_EQ(entries.size(), 6u);
    for (std::size_t i = 0; i < planets.size(); ++i) {
        SCOPED_TRACE(planets[i]);
        EXPECT_EQ(entries[i]->Name(), planets[i]);
        EXPECT_EQ(entries[i]->Caption(), planets[i]);
        ASSERT_EQ(entries[i]->Items().size(), 2u);
        EXPECT_EQ(entries[i]->Items()[0]->Name(), planets[i] + "_Info");
        EXPECT_EQ(entries[i]->Items()[0]->Caption(), "Information");
        EXPECT_EQ(entries[i]->Items()[1]->Name(), planets[i] + "_Bild");
        EXPECT_EQ(entries[i]->Items()[1]->Caption(), "Bild");
        // Only the two commands below a planet carry handlers. The planet's own entry has none, as
        // choosing it merely opens the submenu.
        EXPECT_TRUE(entries[i]->Items()[0]->OnClick && entries[i]->Items()[1]->OnClick);
        EXPECT_FALSE(entries[i]->OnClick);
    }
    // Compares pointers: the sixth entry must be the very object bound to the form's field, not
    // just one with the same caption.
    EXPECT_EQ(entries[5], form.MenuItem1);
    EXPECT_EQ(form.MenuItem1->Caption(), "Beenden");
    EXPECT_TRUE(form.MenuItem1->Items().empty());
}

// A form class with a little of everything the reader binds.
class TTestForm : public TForm {
public:
    // The same spelling as the "class" member in the texts below. A text that describes another
    // class, such as TForm2, is refused.
    TTestForm() : TForm("TTestForm") {}
    const components::FormClassInfo& ClassInfo() const override
    {
        // Built on the first call and shared by all instances, which works because it holds
        // pointers to members and no addresses inside one form. The string is the name a
        // description uses, the pointer says where the component or handler is found. A component
        // created under a name that is not in this table is an error, and so is a listed field
        // that no component fills.
        static const components::FormClassInfo info{
            {components::Field("Memo1", &TTestForm::Memo1), components::Field("Menu1", &TTestForm::Menu1),
             components::Field("Item1", &TTestForm::Item1)},
            {components::Method("Item1Click", &TTestForm::Item1Click)}};
        return info;
    }
    // Ignores the sender and only counts, so a test can tell that the handler ran exactly once.
    void Item1Click(components::TObject*) { ++clicks; }

    // The declared type is part of the contract: a TImage named Memo1 is refused. The fields start
    // as null so that a test can see whether reading the description bound them.
    TMemo* Memo1 = nullptr;
    TMainMenu* Menu1 = nullptr;
    TMenuItem* Item1 = nullptr;
    int clicks = 0;
};

// Fills the placeholders of a valid description: MEMO for the memo's extra properties, ITEM for
// the menu entry's, FORM for the form's; HANDLER names the menu entry's handler.
std::string Description(const std::string& form = "", const std::string& memo = "", const std::string& item = "",
                        const std::string& handler = "Item1Click")
{
    return R"({"class": "TTestForm", "name": "TestForm", "Menu": "Menu1")" + form + R"(, "children": [
  {"class": "TMemo", "name": "Memo1", "Left": 1)" + memo + R"(},
  {"class": "TMainMenu", "name": "Menu1", "children": [
    {"class": "TMenuItem", "name": "Item1", "Caption": "Eins", "OnClick": ")" + handler + R"(")" + item + R"(}]}]})";
}

TEST(FormDescription, ValidDescriptionBindsFieldsAndHandlers)
{
    TTestForm form;
    components::ReadFormDescription(form, Description(), "test.form");
    // Asserted because the entry is dereferenced below when it is chosen.
    ASSERT_NE(form.Item1, nullptr);
    EXPECT_EQ(form.Menu1->Items().at(0), form.Item1);
    testing_support::ShowHosted(form);
    // Chosen through the peer, so the count proves the whole way from the widget's event over
    // OnClick to the method bound by name.
    Recorder().lastForm->Choose(*form.Item1);
    EXPECT_EQ(form.clicks, 1);
}

struct BrokenCase : testing_support::NamedCase {
    std::string description;
    // The expected start of the message, in the form source, path of the culprit, reason.
    std::string message;
};

class BrokenDescription : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDescription, StopsWithSourcePlaceAndCulprit)
{
    TTestForm form;
    try {
        components::ReadFormDescription(form, GetParam().description, "test.form");
        // FAIL() records the failure and returns without throwing, so the handler below cannot
        // swallow it.
        FAIL() << "accepted";
    } catch (const EFormDescriptionError& error) {
        // Cuts the actual message to the expected length, so further text may follow. A message
        // that is shorter than expected still differs and fails.
        EXPECT_EQ(std::string(error.what()).substr(0, GetParam().message.size()), GetParam().message);
    }
}

// Paths count children from zero: /children/1/children/0/OnClick is the first entry of the second
// child, Item1 in Menu1. Faults in the JSON itself and mismatches between the created components
// and the class's fields have no single place and are reported at "/". NotJson has ten characters,
// so its end is column 11. IntegerTooLarge is one more than the largest 32-bit integer,
// 2147483647. In DeclaredFieldMissing both Menu1 and Item1 are absent, and the one listed first in
// ClassInfo() is named.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDescription,
    testing::Values(
        BrokenCase{"NotJson", "{\"class\": ", "test.form: /: not valid JSON: line 1, column 11: unexpected end of the text"},
        BrokenCase{"PropertyTwice", Description("", R"(, "Left": 2)"),
                   "test.form: /: not valid JSON: line 2, column 50: the member \"Left\" is named twice"},
        BrokenCase{"NotAnObject", "[]", "test.form: /: the description must be an object"},
        BrokenCase{"OtherFormClass", R"({"class": "TForm2"})", "test.form: /class: describes TForm2, not TTestForm"},
        BrokenCase{"UnknownFormProperty", Description(R"(, "Colour": 3)"), "test.form: /Colour: unknown property \"Colour\" of TTestForm"},
        BrokenCase{"UnknownProperty", Description("", R"(, "Colour": 3)"), "test.form: /children/0/Colour: unknown property \"Colour\" of TMemo"},
        BrokenCase{"TextForInteger", Description("", R"(, "Top": "40")"), "test.form: /children/0/Top: expected a 32-bit integer, found \"40\""},
        BrokenCase{"IntegerTooLarge", Description("", R"(, "Top": 2147483648)"), "test.form: /children/0/Top: expected a 32-bit integer, found 2147483648"},
        BrokenCase{"IntegerForBoolean", Description("", R"(, "ReadOnly": 1)"), "test.form: /children/0/ReadOnly: expected true or false, found 1"},
        BrokenCase{"UnknownHandler", Description("", "", "", "Item2Click"), "test.form: /children/1/children/0/OnClick: TTestForm has no method \"Item2Click\""},
        BrokenCase{"MissingMenu", R"({"class": "TTestForm", "Menu": "Menu2", "children": []})", "test.form: /Menu: no TMainMenu named \"Menu2\""},
        BrokenCase{"UnknownClass", R"({"class": "TTestForm", "children": [{"class": "TButton", "name": "Button1"}]})",
                   "test.form: /children/0/class: unknown component class \"TButton\""},
        BrokenCase{"NamelessComponent", R"({"class": "TTestForm", "children": [{"class": "TMemo"}]})",
                   "test.form: /children/0: the component's \"name\" is missing"},
        BrokenCase{"DuplicateName", R"({"class": "TTestForm", "children": [{"class": "TMemo", "name": "Memo1"}, {"class": "TMemo", "name": "Memo1"}]})",
                   "test.form: /children/1/name: the name \"Memo1\" is empty or used twice"},
        BrokenCase{"MenuItemOnTheForm", R"({"class": "TTestForm", "children": [{"class": "TMenuItem", "name": "Item1"}]})",
                   "test.form: /children/0: a TMenuItem cannot be placed in a TTestForm"},
        BrokenCase{"ControlInAMenu", R"({"class": "TTestForm", "children": [{"class": "TMainMenu", "name": "Menu1", "children": [{"class": "TMemo", "name": "Memo1"}]}]})",
                   "test.form: /children/0/children/0: a TMemo cannot be placed in a TMainMenu"},
        BrokenCase{"DeclaredFieldMissing", R"({"class": "TTestForm", "children": [{"class": "TMemo", "name": "Memo1"}]})",
                   "test.form: /: TTestForm declares \"Menu1\", which the description does not create"},
        BrokenCase{"FieldOfOtherClass", R"({"class": "TTestForm", "children": [{"class": "TImage", "name": "Memo1"}]})",
                   "test.form: /: \"Memo1\" is a TImage, not the class TTestForm declares for it"},
        BrokenCase{"UndeclaredComponent", Description("", "", R"(, "children": [{"class": "TMenuItem", "name": "Item9"}])"),
                   "test.form: /: the description creates \"Item9\", which TTestForm does not declare"},
        BrokenCase{"UnknownFontStyle", R"({"class": "TTestForm", "children": [{"class": "TLabel", "name": "L", "Font": {"Style": ["fsBlink"]}}]})",
                   "test.form: /children/0/Font/Style/0: unknown font style \"fsBlink\""}),
    testing_support::ByName);

} // namespace

// The form hands its peer the whole menu tree, each entry with its place, and decides the
// stacking: the memo, a window of its own, above the painted controls, and those in the order
// they were placed.
TEST(ShippedDescription, GivesThePeerTheMenuEntriesAndTheStacking)
{
    // TMenuItem, Recorder and ControlPeer are still known here, because names from an unnamed
    // namespace are visible in the rest of the file that encloses it.
    TForm1 form;
    testing_support::Load(form);
    form.Show();
    const auto& peer = *Recorder().lastForm;

    struct Expected {
        std::string caption;
        // Index of the parent within the same flat list, or -1 for an entry of the menu bar.
        int parent;
        TMenuItem* item;
    };
    std::vector<Expected> expected;
    // The pointers come from the form's fields and not from walking the menu, so the comparison
    // also proves that each field is bound to the right entry.
    const std::pair<std::string, std::array<TMenuItem*, 3>> planets[] = {
        {"Mars", {form.Mars, form.Mars_Info, form.Mars_Bild}},
        {"Saturn", {form.Saturn, form.Saturn_Info, form.Saturn_Bild}},
        {"Jupiter", {form.Jupiter, form.Jupiter_Info, form.Jupiter_Bild}},
        {"Uranus", {form.Uranus, form.Uranus_Info, form.Uranus_Bild}},
        {"Venus", {form.Venus, form.Venus_Info, form.Venus_Bild}},
    };
    for (const auto& [name, items] : planets) {
        // Read before the planet is appended, so it is the index the planet is about to get.
        // Saturn finds three entries in the list, becomes entry 3, and its commands 4 and 5 name 3
        // as their parent.
        const int parent = static_cast<int>(expected.size());
        expected.push_back({name, -1, items[0]});
        expected.push_back({"Information", parent, items[1]});
        expected.push_back({"Bild", parent, items[2]});
    }
    expected.push_back({"Beenden", -1, form.MenuItem1});

    // Fifteen planet entries and Beenden make 16. Asserted because the loop indexes the peer's
    // list by the expected length.
    ASSERT_EQ(peer.menu.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + ": " + expected[i].caption);
        EXPECT_EQ(peer.menu[i].caption, expected[i].caption);
        EXPECT_EQ(peer.menu[i].parent, expected[i].parent);
        EXPECT_EQ(peer.menu[i].item, expected[i].item);
        // Beenden is the exception among the top entries: it is a command itself and opens
        // nothing.
        EXPECT_EQ(peer.menu[i].opensMenu, expected[i].parent < 0 && expected[i].caption != "Beenden");
    }

    // Lowest first. The elements are compared as pointers, so both the order and the identity of
    // the controls must match.
    const std::vector<ControlPeer*> bottomUp{peer.image, peer.labels.at(0), peer.labels.at(1), peer.memo};
    EXPECT_EQ(peer.stacking, bottomUp);
}
