// What the window tests read back from a backend's real window and do in it, each backend
// answering through its own toolkit, in the probe of its tests' folder (tests/NAME/), as the user
// sees it. The tests themselves, in window_test.cpp, pictures_test.cpp and backend_rules_test.cpp,
// are written once for every backend.
#pragma once

#include "components/backend.h"
#include "components/form.h"
#include "components/picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace testing_support {

// A control as the user sees it. Traits are the settings a backend can read back from its
// toolkit, named alike on every backend; a probe adds a trait only where the toolkit says the
// control has it:
//   "read-only"       (memo) typing, pasting and deleting change nothing
//   "selectable"      (memo) its text can be selected with the mouse and with the keyboard
//   "wraps words"     (memo) a line wider than the memo goes on in the next row, broken at a
//                     blank; no row runs past the right edge
//   "no scroll bars"  (memo) it shows neither scroll bar, however long its text
//   "border"          (memo) a frame of the toolkit's own around the text
//   "bold"            (label) a font of bold weight
//   "font NAME"       (label) the family the toolkit was given, e.g. "font Arial Nova" (what it
//                     draws with may be a substitute, which the probe does not judge)
//   "font height N"   (memo, label) the characters' height in logical pixels, without the
//                     space above them (Win32's negative lfHeight, Qt's pixel size, CSS's
//                     font-size): "font height 23" for the name, 11 for the memo and the credit
// When a probe may read: every call reads the window as it is once everything done before the
// call has been laid out and painted. Where the toolkit lays out or paints later, per frame (a
// page) or when its loop next runs, the probe first lets that happen (waits for the frame, runs
// the loop until nothing is pending) and never answers from a layout made before the last
// change.
// A control as a screen reader reads it through the platform's accessibility interface: its
// role, in the words of tests/expected.json's "screenReader" ("text box", "static text",
// "graphic", "alert", "push button"; another role as the probe names it), and its name, empty
// for none.
struct ReadOut {
    std::string role;
    std::string name; // CR LF line breaks
    bool operator==(const ReadOut&) const = default;
    bool operator<(const ReadOut& other) const { return std::tie(role, name) < std::tie(other.role, other.name); }
};

inline void PrintTo(const ReadOut& read, std::ostream* out) { *out << read.role << " \"" << read.name << "\""; }

struct ControlView {
    std::string kind; // "memo", "label" or "image"
    components::Bounds bounds; // in the client area
    std::string text; // CR LF line breaks
    std::set<std::string> traits;
    // Memo: the height its text takes as laid out, from the top of the area that shows text
    // down to the bottom of its last line (the empty one after a final line break included),
    // and the height of that area. The text is read in full when the first is within the second.
    int textHeight = 0;
    int viewHeight = 0;
    // Empty where the probe reads no accessibility interface (a page's is read by the browser
    // tests, in the browser's own tree).
    std::optional<ReadOut> readOut;
};

struct DialogView {
    std::string caption;
    std::string text; // CR LF line breaks
    std::vector<std::string> buttons; // sorted
    std::string defaultButton; // the one Return and the initial focus choose
    bool errorSymbol = false;
    // The dialog and, sorted, what a screen reader finds in it; empty as ControlView's.
    std::optional<ReadOut> readOut;
    std::vector<ReadOut> partsReadOut;
};

class WindowProbe {
public:
    virtual ~WindowProbe() = default;

    virtual std::string Title() = 0;
    // The outer top-left corner of the window on the screen.
    virtual std::pair<int, int> FramePosition() = 0;
    // The client area below the menu bar.
    virtual components::Size ClientSize() = 0;
    // Visible, neither minimized nor maximized.
    virtual bool ShownNormally() = 0;
    virtual bool HasIcon() = 0;

    // The captions of the menu bar (barEntry -1) or of the menu that a bar entry opens, as the
    // user reads them (without a mnemonic's mark); nothing for an entry that opens no menu.
    virtual std::vector<std::string> MenuCaptions(int barEntry) = 0;
    // Whether any entry has a shortcut key, a check mark or an image.
    virtual bool AnyEntryHasShortcutCheckOrImage() = 0;

    virtual std::optional<ControlView> ControlAt(int left, int top) = 0;
    // The top-left corners of the form's controls, from the top of the stacking order down.
    virtual std::vector<std::pair<int, int>> StackingTopDown() = 0;
    // What the client area shows in `area`, once painted: 0xFFRRGGBB, row after row.
    virtual std::vector<std::uint32_t> ClientPixels(const components::Bounds& area) = 0;

    // Asks the window system to close the window, as its close box does.
    virtual void RequestClose() = 0;

    // Chooses entry `command` of the menu that bar entry `barEntry` opens.
    virtual void Choose(int barEntry, int command) = 0;
    // The same, for an entry that opens the error dialog (see AnswerDialogWithEscape()).
    std::optional<DialogView> ChooseAndAnswerWithEscape(int barEntry, int command);
};

// Shows the form and returns a probe of its window.
std::unique_ptr<WindowProbe> ProbeWindow(components::TForm& form);

// Runs `opening`, which opens the error dialog, reads the dialog while it is open and answers it
// with Escape. Nothing if no dialog opened. Works with no window open.
std::optional<DialogView> AnswerDialogWithEscape(const std::function<void()>& opening);

// Has `step` run from the backend's event loop, once the loop waits for the next event.
void PostToLoop(std::function<void()> step);

// The graphic's pixels as the backend decoded them, premultiplied 0xAARRGGBB, read back from the
// backend where it keeps the decoded picture on its side (a page).
components::Bitmap DecodedPixels(const components::TGraphic& graphic);

// The functions above are defined once by each backend's tests.

inline std::optional<DialogView> WindowProbe::ChooseAndAnswerWithEscape(int barEntry, int command)
{
    return AnswerDialogWithEscape([&] { Choose(barEntry, command); });
}

} // namespace testing_support
