// The interface between the toolkit-free components and one backend: everything a backend
// must provide, and every rule it must keep. The components keep every piece of state and
// decide every rule of the window; a peer only mirrors what it is told in its toolkit.
//
// Writing a backend
// -----------------
// A backend is one folder, src/components/NAME/, with a CMakeLists.txt that defines the static
// library components_backend from its sources, links `components`, its toolkit and one of the
// operating-system libraries of src/components/os/ (components_os_native, or its own files for
// ReadWholeFile() and SystemCodePageToUtf8(): see "The operating system" below), and gives its
// link options. -DORBITERRA_BACKEND=NAME builds the program with it. It defines:
//   - CreateBackend(), returning its Backend;
//   - a FormPeer, and a MemoPeer, LabelPeer and ImagePeer that the form peer creates.
// Start from the recording backend in tests/support/recording_backend.{h,cpp}, which keeps
// every rule here in the fewest lines. Then write a probe for tests/backends/window_probe.h
// (what the window shows, read back through the toolkit) in tests/NAME/, add the program of
// the shared window and picture tests there (orbiterra_backend_tests in tests/CMakeLists.txt),
// and run it: every test in tests/backends must pass unchanged.
//
// Backends: qt/ (Qt 6 Widgets, Linux), win32/ (the plain Win32 API, 32-bit and 64-bit
// Windows), web/ (the browser, on WebAssembly) and, for the unit tests, the recording backend
// in tests/support. The build links exactly one.
//
// Waiting. Every call here may wait for the user or the system (RunLoop, ShowErrorDialog,
// DecodePng) and returns only once it is done; a backend whose platform cannot block, as the
// browser's, must still keep that meaning (web/ does it with emscripten's ASYNCIFY).
//
// What every backend guarantees:
// - Pixels. Every position and size crossing this interface is a logical pixel: at 100 % one
//   screen pixel; on a desktop scaled to 125, 150 or 200 % the backend scales the whole window
//   by that factor, fonts and layout alike (what Windows does for a program that declares
//   itself not DPI-aware), so the window always looks as designed.
// - Client area. SetClientSize() makes the area below the menu bar exactly that large, also
//   when the menu bar takes more than one row.
// - Order of building. A form's controls are created, placed and stacked first; SetMenu()
//   comes after them, and Show() last. NaturalSize() is exact while the window is hidden.
// - Stacking. Controls are stacked where the form says (FormPeer::StackControl); a peer never
//   reorders them by itself.
// - Fonts. The memo, and every label whose FontSpec names no height, show their text at a
//   character height of DefaultFontHeight logical pixels (a font's em: Qt's pixel size, CSS's
//   font-size, a negative LOGFONT height), in the family the FontSpec names or else in the
//   platform's own sans serif; the menu bar and the error dialog keep the platform's. A
//   backend may leave out what its toolkit cannot match by (character set, quality). A line
//   of the memo takes the height the font gives it; where the toolkit chooses line heights
//   apart from the font (a browser's "normal"), they are DefaultLineHeight.
// - The controls' look. The memo has a border, wraps at word boundaries and has no scroll
//   bars. The label is one line of plain text in its own font, with no mnemonic prefix ("&"
//   shows as it is). An image draws its picture unscaled from its top-left corner, blended over
//   the window by the picture's alpha, and cut off at its bounds. The window tests read these
//   back through each backend's probe (the traits of tests/backends/window_probe.h).
// - Menus. SetMenu() gets every entry with its place; choosing an entry without sub-entries
//   reports it to the EventSink, on the GUI thread, after the menu has closed.
// - Close requests. A close request from the window system (the close box, Alt+F4, the
//   window manager) leaves no menu active and reports CloseRequested(); the peer neither hides
//   nor destroys the window itself: the form decides, and calls Hide().
// - One thing at a time. A command, and the error dialog it may open, end before the next
//   event is handled: what the user does meanwhile waits or is refused, as a modal dialog
//   refuses it. The form drops any EventSink call that still arrives meanwhile.
// - The error dialog. Modal, with the error symbol, the caption and the text given, and the
//   buttons OK (the default, with the focus) and Abort; Escape and the close box answer OK.
// - Text. Text crosses this interface as UTF-8 with CR LF line breaks; each backend converts
//   it to its toolkit's encoding and line breaks and back.
// - Pictures. Decoded pixels are premultiplied 0xAARRGGBB (see Bitmap); the backend draws them
//   at their natural size in logical pixels.
// - The icon. Every place the window system shows it (title bar, task switcher) takes the
//   image drawn for its size rather than one image scaled (SetApplicationIcon).
// - Errors. Peers and the event loop throw nothing through the toolkit's frames; DecodePng()
//   throws EInvalidGraphic with the decoder's reason. Every function the toolkit or the system
//   calls back (a window or dialog procedure, a signal handler, a page's callback) is noexcept
//   or catches everything it calls: an exception cannot be unwound through the system's own
//   frames (32-bit Windows unwinds with DWARF tables that user32's frames do not have), so an
//   error that reached such a boundary ends the program there, at once, instead of at random.
//   The EventSink's calls are noexcept for this reason: the form reports a command's error itself.
// - No display. When CreateBackend() cannot reach the window system, it writes one line to
//   standard error, "NAME: cannot connect to a display (...)" with what it tried, and ends the
//   process with exit code 1.
// - Lifetimes. Peers are owned by the component they mirror. A form's control peers are
//   destroyed before the form's peer, and every peer before the Backend.
//
// The operating system. Besides the peers, a backend brings the two functions the layer needs
// of the system it runs on: ReadWholeFile() (file_reader.h: the whole file, refusing anything
// but a regular file and anything over the limit, with the errors named there) and
// SystemCodePageToUtf8() (error_report.h). src/components/os/ has them for POSIX and Win32;
// web/ reads files through the page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace components {

class TMenuItem;

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// A decoded picture: 32-bit pixels, row after row from the top and `stride` pixels apart, each
// 0xAARRGGBB with the colour premultiplied by alpha. The pixels live in whatever the decoder
// made them in, kept alive by `storage`, so that a large picture is never copied. A backend
// that keeps the decoded picture on its side and draws it from there (the browser's) may leave
// `pixels` null and hold its own handle in `storage`: Backend::ReadPixels() fills them in the
// first time the layer asks for them.
struct Bitmap {
    int width = 0;
    int height = 0;
    int stride = 0;
    const std::uint32_t* pixels = nullptr;
    std::shared_ptr<const void> storage;

    std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * stride + x]; }
};

enum class FontPitch { Default, Fixed, Variable };
enum class FontQuality { Default, Draft, Proof, NonAntialiased, Antialiased, ClearType };
// The characters a font is chosen for: Windows' ANSI code page, or what the system takes.
enum class FontCharSet { Ansi, SystemDefault };

// The character height, in logical pixels, of the default font that the memo and every label
// without a font of its own are shown in: the height the window was designed with, at which
// every planet's text fits its memo with room to spare.
constexpr int DefaultFontHeight = 11;
// The height of a line in that font, as a Windows font of that character height takes it.
constexpr int DefaultLineHeight = 13;

struct FontSpec {
    std::optional<std::string> family; // none: the platform's own sans serif
    int height = 0; // < 0: character height in pixels; 0: DefaultFontHeight
    bool bold = false;
    bool italic = false;
    FontPitch pitch = FontPitch::Default;
    FontCharSet charSet = FontCharSet::SystemDefault;
    FontQuality quality = FontQuality::Default;
    bool operator==(const FontSpec&) const = default;
};

enum class DialogAnswer { Ok, Abort };

// What the program says of itself, for a backend whose platform has no word of its own.
struct ProgramInfo {
    std::string name;        // the title of errors where no executable names the program
                             // (the layer takes it when ExecutableTitle() is empty)
    std::string endedNotice; // the line left in place of the window once the program has ended,
                             // where the window's place stays on screen (a page)
};

// What a form peer reports back. Implementations must not throw: an error is reported
// where the event is dispatched, never carried through the toolkit's frames.
class EventSink {
public:
    virtual void MenuItemChosen(TMenuItem& item) noexcept = 0;
    virtual void CloseRequested() noexcept = 0;

protected:
    ~EventSink() = default;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void SetBounds(const Bounds& bounds) = 0;
};

// One entry of a menu bar, in the order of a walk through the menu tree: every entry comes
// after the entry whose menu holds it, and the entries of one menu come in their order.
struct MenuEntry {
    TMenuItem* item = nullptr; // what the sink is told when the entry is chosen
    int parent = -1;           // the index of the entry whose menu holds this one; -1: the bar
    std::string caption;
    bool opensMenu = false;    // true: it has entries of its own and is never chosen itself
};

class MemoPeer : public ControlPeer {
public:
    virtual void SetText(const std::string& text) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
};

class LabelPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetFont(const FontSpec& font) = 0;
    // The size the caption takes in the current font.
    virtual Size NaturalSize() const = 0;
};

class ImagePeer : public ControlPeer {
public:
    // nullptr shows nothing. The bitmap is owned by the picture and stays valid until the
    // next call, so a peer may paint straight from it.
    virtual void SetBitmap(const Bitmap* bitmap) = 0;
};

class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // The position of the window's outer top-left corner on the screen.
    virtual void SetPosition(int left, int top) = 0;
    // The size of the client area below the menu bar.
    virtual void SetClientSize(int width, int height) = 0;
    // Builds the native menu bar from these entries, replacing any earlier one; no entries:
    // no menu bar.
    virtual void SetMenu(const std::vector<MenuEntry>& entries) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    virtual std::unique_ptr<MemoPeer> CreateMemo() = 0;
    virtual std::unique_ptr<LabelPeer> CreateLabel() = 0;
    virtual std::unique_ptr<ImagePeer> CreateImage() = 0;

    // Stacks a control of this form directly below `above`, or on top of all when `above` is
    // null. The form calls it once for every control it places.
    virtual void StackControl(ControlPeer& control, ControlPeer* above) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The executable's file name without directory and extension; empty where there is no
    // executable (a page).
    virtual std::string ExecutableTitle() const = 0;
    // The icon of the application and all its windows, as the bytes of an .ico file holding the
    // same picture drawn for several sizes (16 to 256 pixels; 256 stored as PNG).
    virtual void SetApplicationIcon(std::span<const unsigned char> icoFile) = 0;

    virtual std::unique_ptr<FormPeer> CreateForm(EventSink& sink) = 0;

    // Handles events until Quit() is called.
    virtual void RunLoop() = 0;
    virtual void Quit() = 0;

    // A modal error dialog with the buttons OK (default; also Escape) and Abort.
    virtual DialogAnswer ShowErrorDialog(const std::string& caption, const std::string& text) = 0;

    // Decodes a whole PNG file. Throws EInvalidGraphic with the decoder's reason on failure.
    virtual Bitmap DecodePng(std::span<const unsigned char> data) = 0;
    // Fills `pixels` of a bitmap that DecodePng() returned without them; nothing to do for a
    // backend whose bitmaps always carry their pixels.
    virtual void ReadPixels(Bitmap&) {}
};

// Defined once by the backend that the build links in. Connects to the window system; see "No
// display" above for when it cannot.
std::unique_ptr<Backend> CreateBackend(int& argc, char** argv, const ProgramInfo& program);

// The backend the application connected to; what the components ask for peers and decoding.
// Only valid between TApplication::Initialize() and the application's release.
Backend& CurrentBackend();
void SetCurrentBackend(Backend* backend);

} // namespace components
