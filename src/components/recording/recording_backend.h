// A backend without any toolkit: peers record what the components mirror to them, dialogs are
// answered from a queue, and "decoding" a PNG reads only its header and yields a bitmap of
// that size filled with one colour. Every call into it is counted. Runs the layer's own logic in
// unit tests; a program built with it (-DORBITERRA_BACKEND=recording, on a machine with no
// toolkit at all) builds its window, shows nothing and ends at once.
#pragma once

#include "components/backend.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using namespace components;

struct RecordingMemoPeer;
struct RecordingLabelPeer;
struct RecordingImagePeer;
struct RecordingFormPeer;

// Every call the layer has made into the recording backend and its peers so far.
inline int BackendCalls = 0;
inline void CountCall() { ++BackendCalls; }

// The executable's name the next recording backend that CreateBackend() makes gives; empty
// as a page's backend, which has no executable.
inline std::string NextExecutableTitle = "orbiterra";
// The notice the last recording backend was told to leave in the window's place.
inline std::optional<std::string> EndedNotice;

struct RecordedDialog {
    std::string caption;
    std::string text;
};

class RecordingBackend final : public Backend {
public:
    // Whether it places windows, as X11 does, or leaves that to the window system, as Wayland.
    bool placesWindows = true;
    bool PlacesWindows() const override { CountCall(); return placesWindows; }
    std::string executableTitle = NextExecutableTitle;
    std::string ExecutableTitle() const override { CountCall(); return executableTitle; }
    void SetApplicationIcon(std::span<const unsigned char> icoFile) override { CountCall(); iconBytes = icoFile.size(); }
    std::unique_ptr<FormPeer> CreateForm(EventSink& sink) override;
    void RunLoop() override
    {
        CountCall();
        ++loopsRun;
        if (duringLoop)
            duringLoop();
    }
    void Quit() override { CountCall(); ++quitCalls; }
    void ShowEnded(const std::string& notice) override { CountCall(); EndedNotice = notice; }
    DialogAnswer ShowErrorDialog(const std::string& caption, const std::string& text) override;
    Bitmap DecodePng(std::span<const unsigned char> data) override;

    // What the "user" does while the loop runs, and while an error dialog is open.
    std::function<void()> duringLoop;
    std::function<void()> duringDialog;
    std::size_t iconBytes = 0;
    int loopsRun = 0;
    int quitCalls = 0;
    int decodeCalls = 0;
    std::vector<RecordedDialog> dialogs;
    std::deque<DialogAnswer> answers; // empty: OK
    RecordingFormPeer* lastForm = nullptr;
};

// The backend that Application->Initialize() created in this process.
RecordingBackend& Recorder();

struct RecordingFormPeer final : FormPeer {
    explicit RecordingFormPeer(EventSink& sink) : sink(sink) {}
    void SetCaption(const std::string& text) override { CountCall(); caption = text; }
    void SetPosition(int l, int t) override { CountCall(); left = l, top = t; }
    void SetClientSize(int w, int h) override { CountCall(); clientWidth = w, clientHeight = h; }
    void SetMenu(const std::vector<MenuEntry>& e) override { CountCall(); menu = e; }
    void Show() override { CountCall(); visible = true; }
    void Hide() override { CountCall(); visible = false; }
    std::unique_ptr<MemoPeer> CreateMemo() override;
    std::unique_ptr<LabelPeer> CreateLabel() override;
    std::unique_ptr<ImagePeer> CreateImage() override;
    // Keeps the controls in stacking order, from the bottom up.
    void StackControl(ControlPeer& control, ControlPeer* above) override
    {
        CountCall();
        std::erase(stacking, &control);
        stacking.insert(above ? std::find(stacking.begin(), stacking.end(), above) : stacking.end(), &control);
    }

    // What the user's choice of a menu entry does.
    void Choose(TMenuItem& item) { sink.MenuItemChosen(item); }
    // A close request, as the window system sends it: the form decides whether to hide.
    void PressCloseButton() { sink.CloseRequested(); }

    EventSink& sink;
    std::string caption;
    int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
    std::vector<MenuEntry> menu;
    std::vector<ControlPeer*> stacking; // from the bottom up
    bool visible = false;
    RecordingMemoPeer* memo = nullptr;
    std::vector<RecordingLabelPeer*> labels;
    RecordingImagePeer* image = nullptr;
};

struct RecordingMemoPeer final : MemoPeer {
    void SetBounds(const Bounds& b) override { CountCall(); bounds = b; }
    void SetText(const std::string& t) override { CountCall(); text = t; }
    void SetReadOnly(bool r) override { CountCall(); readOnly = r; }
    Bounds bounds;
    std::string text;
    bool readOnly = false;
};

struct RecordingLabelPeer final : LabelPeer {
    void SetBounds(const Bounds& b) override { CountCall(); bounds = b; }
    void SetCaption(const std::string& c) override { CountCall(); caption = c; }
    void SetFont(const FontSpec& f) override { CountCall(); font = f; }
    // Ten pixels a byte, one line of the font's height.
    Size NaturalSize() const override
    {
        CountCall();
        return {static_cast<int>(caption.size()) * 10, font.height < 0 ? -font.height : 16};
    }
    Bounds bounds;
    std::string caption;
    FontSpec font;
};

struct RecordingImagePeer final : ImagePeer {
    void SetBounds(const Bounds& b) override { CountCall(); bounds = b; }
    void SetBitmap(const Bitmap* b) override { CountCall(); bitmap = b; }
    void SetAccessibleName(const std::string& n) override { CountCall(); accessibleName = n; }
    Bounds bounds;
    const Bitmap* bitmap = nullptr;
    std::string accessibleName;
};

// The signature and an intact header of a PNG file of the given size, which the recording
// backend accepts; `valid` false adds data that the recording decoder rejects.
std::vector<unsigned char> FakePng(int width, int height, bool valid = true);

} // namespace testing_support
