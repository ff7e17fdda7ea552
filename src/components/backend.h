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
//   - CreateBackend(), returning its Backend, whose Abilities() declare what it cannot do as
//     the others do (Capabilities);
//   - a FormPeer, and a MemoPeer, LabelPeer and ImagePeer that the form peer creates.
// Start from the recording backend in tests/support/recording_backend.{h,cpp}, which keeps
// every rule here in the fewest lines. Then write a probe for tests/backends/window_probe.h
// (what the window shows, read back through the toolkit) in tests/NAME/, add the program of
// the shared window and picture tests there (orbiterra_backend_tests in tests/CMakeLists.txt),
// and run it: every test in tests/backends must pass unchanged. Those in
// backend_rules_test.cpp check the rules below that a user can see.
//
// Backends: qt/ (Qt 6 Widgets, Linux), win32/ (the plain Win32 API, 32-bit and 64-bit
// Windows), web/ (the browser, on WebAssembly) and, for the unit tests, the recording backend
// in tests/support. The build links exactly one.
//
// Waiting. Every call here may wait for the user or the system (RunLoop, ShowErrorDialog,
// DecodePng) and returns only once it is done; a backend whose platform cannot block, as the
// browser's, must still keep that meaning (web/ does it with emscripten's ASYNCIFY).
//
// What every backend guarantees (and the layer, where it says so):
// - Threads. The layer calls the backend on one thread only, the one that called
//   CreateBackend(); the backend calls back (EventSink) on that thread, from within RunLoop(),
//   ShowErrorDialog() or a peer's call, never from another thread.
// - Pixels. Every position and size crossing this interface is a logical pixel: at 100 % one
//   screen pixel; on a desktop scaled to 125, 150 or 200 % the backend scales the whole window
//   by that factor, fonts and layout alike (what Windows does for a program that declares
//   itself not DPI-aware), so the window always looks as designed. A toolkit that scales only
//   by whole factors takes the largest whole factor not above the desktop's (125 % and 150 %
//   show at 100 %, 200 % at 2): the window is then smaller than designed, never cut off, and
//   fonts are never scaled apart from the layout.
// - Capabilities. What a backend cannot do as the others do, it declares once in Abilities()
//   (see Capabilities); the layer asks there and decides, and never calls what a backend
//   declares it cannot do. A backend never fails silently instead.
// - Client area. SetClientSize() makes the area below the menu bar exactly that large, also
//   when the menu bar takes more than one row, and SetMenu() keeps it so: a menu bar that
//   changes height changes the window, not the client area.
// - Build, then show. The layer builds a form whole before any of its peers exists, then
//   creates them from the finished state in one pass: CreateForm(), the form's caption, then
//   its position and client size where it has them, then each control in the order it was
//   placed (created, stacked with StackControl(), its state sent, its bounds last), then
//   SetMenu(), and Show() last. A freshly created peer shows its defaults (empty text, not
//   read-only, the default font, no picture), so the layer leaves out what would only repeat
//   them. NaturalSize() is exact while the window is hidden. Later changes reach the live peers
//   one call each.
// - Stacking. Controls are stacked where the form says (FormPeer::StackControl); a peer never
//   reorders them by itself.
// - Fonts. The memo, and every label whose FontSpec has height 0, show their text at a
//   character height of DefaultFontHeight logical pixels (a font's em: Qt's pixel size, CSS's
//   font-size, a negative LOGFONT height), in the family the FontSpec names or else in the
//   platform's own sans serif; the menu bar and the error dialog keep the platform's. A
//   FontSpec height below 0 is a character height in that sense; above 0 it is the height of
//   the font's cell (character height plus internal leading), which a toolkit that matches
//   fonts only by their em takes as the character height. The family, height, bold and italic
//   are always kept; pitch, character set and quality are hints a backend may leave out where
//   its toolkit has nothing to match them by. A line of the memo takes the height the font
//   gives it; where the toolkit chooses line heights apart from the font (a browser's
//   "normal"), they are DefaultLineHeight.
// - The controls' look. The memo has a border, wraps at word boundaries and has no scroll
//   bars. The label is one line of plain text in its own font, with no mnemonic prefix ("&"
//   shows as it is). Its NaturalSize() is the width and height its caption takes; an empty
//   caption takes no width and the height of one line, as a caption of one character would.
//   An image draws its picture unscaled from its top-left corner, blended over the window by
//   the picture's alpha, and cut off at its bounds. The window tests read these back through
//   each backend's probe (the traits of tests/backends/window_probe.h).
// - Menus. SetMenu() gets every entry with its place. In a menu caption "&" marks the next
//   character as the entry's mnemonic and "&&" stands for one "&" (ParseMenuCaption() splits
//   them): the caption is shown without the marks, with the mnemonic underlined and reachable
//   with Alt where the platform does so. Choosing an entry without sub-entries reports it to the
//   EventSink after the menu has closed. The TMenuItem pointers of the entries stay valid until
//   the next SetMenu() or until the form peer is destroyed; the backend only hands them back.
// - Close requests. A close request from the window system (the close box, Alt+F4, the
//   window manager) leaves no menu active and reports CloseRequested(); the peer neither hides
//   nor destroys the window itself: the form decides, and calls Hide().
// - The loop. RunLoop() handles events until Quit(); nothing else ends it: not hiding or
//   closing the last window (a toolkit that quits then is told not to). A Quit() that comes
//   before RunLoop() makes the next RunLoop() return at once, once; one that comes while no
//   loop runs and none follows does nothing.
// - One thing at a time. A command, and the error dialog it may open, end before the next
//   event is handled: what the user does meanwhile waits or is refused, as a modal dialog
//   refuses it. The layer drops any EventSink call that still arrives meanwhile.
// - The error dialog. Modal, with the error symbol, the caption and the text given, and the
//   buttons "OK" (the default, with the focus) and "Abort", labelled so in every language;
//   Escape and the close box answer OK. It works with no window at all (at start-up, before
//   the first form exists, it is centred on the screen) and above the active window when there
//   is one. The backend makes it, owns it and has destroyed it when the call returns.
// - Text. Text crosses this interface as UTF-8 with CR LF line breaks; each backend converts
//   it to its toolkit's encoding and line breaks and back.
// - Pictures. Decoded pixels are premultiplied 0xAARRGGBB (see Bitmap); the backend draws them
//   at their natural size in logical pixels. Every bitmap SetBitmap() gets was made by the same
//   backend's DecodePng(), so a backend may keep its own handle in Bitmap::storage.
// - The icon. The layer calls SetApplicationIcon() at most once, before it creates any form;
//   the backend need not change windows that exist. Every place the window system shows the
//   icon (title bar, task switcher) takes the image drawn for its size rather than one image
//   scaled.
// - Errors. DecodePng() throws EInvalidGraphic with the decoder's reason; any call may throw
//   std::bad_alloc, and a peer's creation an Exception with the system's reason when the
//   system refuses a window; nothing else throws. Peers and the event loop throw nothing
//   through the toolkit's frames. Every function the toolkit or the system calls back (a window
//   or dialog procedure, a signal handler, a page's callback) is noexcept or catches everything
//   it calls: an exception cannot be unwound through the system's own frames (32-bit Windows
//   unwinds with DWARF tables that user32's frames do not have), so an error that reached such
//   a boundary ends the program there, at once, instead of at random. The EventSink's calls are
//   noexcept for this reason: the form reports a command's error itself.
// - No display. When CreateBackend() cannot reach the window system, it writes one line to
//   standard error, "NAME: cannot connect to a display (...)" with what it tried, and ends the
//   process with exit code 1.
// - Lifetimes. Peers are owned by the component they mirror. A form's control peers are
//   destroyed before the form's peer, and every peer before the Backend.
//
// The operating system. Besides the peers, a backend brings the two functions the layer needs
// of the system it runs on, declared at the end of this file: ReadWholeFile() and
// SystemCodePageToUtf8(). src/components/os/ has them for POSIX and Win32; web/ reads files
// through the page.
//
// Linking. The layer (the library `components`) calls CreateBackend(), ReadWholeFile() and
// SystemCodePageToUtf8(), and the backend's library defines them while it calls the layer's
// helpers (errors, ParseMenuCaption()): the two libraries need each other. That is the price of
// choosing the backend when linking rather than at run time, and this is the one place it is
// paid: the functions below are the whole of what the layer takes from the backend's library
// by name, and src/CMakeLists.txt links the pair as one group for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// What a backend can do where backends differ. The defaults are what a desktop toolkit does;
// a backend declares the rest once, and the layer decides by these alone.
struct Capabilities {
    // ExecutableTitle() names the program. false where there is no executable (a page): the
    // layer then names the program itself.
    bool namesExecutable = true;
    // SetPosition() places the window on the screen. false where the window system places every
    // window itself (Wayland): the layer keeps the position and never calls SetPosition().
    bool placesWindows = true;
    // DecodePng() returns every bitmap with its pixels. false where the decoded picture stays on
    // the backend's side and is drawn from there (a page): DecodePng() may leave `pixels` null,
    // and the layer calls ReadPixels() before it reads them.
    bool decodesIntoMemory = true;
    // The window's place stays on the screen after the program has ended (a page): the layer
    // calls ShowEnded() with the line to leave there before it lets go of the backend.
    bool outlivesProgram = false;
};

// A menu caption split at its mnemonic mark: the text to show, and the index in it of the
// character that "&" marked (the first, if several are), if any.
struct MenuCaption {
    std::string text;
    std::optional<std::size_t> mnemonic;
    bool operator==(const MenuCaption&) const = default;
};
MenuCaption ParseMenuCaption(std::string_view caption);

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

    // Asked once, right after CreateBackend(); the answer does not change.
    virtual Capabilities Abilities() const { return {}; }

    // The executable's file name without directory and extension (when namesExecutable).
    virtual std::string ExecutableTitle() const { return {}; }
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
    // Fills `pixels` of a bitmap that DecodePng() returned without them (when not
    // decodesIntoMemory).
    virtual void ReadPixels(Bitmap&) {}
    // Leaves `notice` where the window was, once the program has ended (when outlivesProgram).
    virtual void ShowEnded(const std::string& /*notice*/) {}
};

// Defined once by the backend that the build links in (see "Linking" above). Connects to the
// window system; see "No display" above for when it cannot.
std::unique_ptr<Backend> CreateBackend(int& argc, char** argv);

// A whole file's bytes, in a buffer that was never filled with anything else first.
struct FileContent {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
    std::span<const unsigned char> Bytes() const { return {data.get(), size}; }
};

// Defined by the backend: reads the whole regular file `fileName` (relative names resolve
// against the current directory). Throws EFOpenError when it cannot be opened or is not a
// regular file, and EStreamError when it is larger than maxBytes or a read fails, with the
// messages of file_reader.h. The file is closed before the function returns or throws.
FileContent ReadWholeFile(const std::string& fileName, std::int64_t maxBytes);

// Defined by the backend: reads bytes in the system's code page (on Windows its ANSI code
// page, CP_ACP; elsewhere Windows-1252, Cp1252ToUtf8() of utf8.h) as UTF-8.
std::string SystemCodePageToUtf8(std::string_view text);

// The backend the application connected to; what the components ask for peers and decoding.
// Only valid between TApplication::Initialize() and the application's release.
Backend& CurrentBackend();
// Its Abilities(), asked once; the defaults when there is none.
const Capabilities& CurrentCapabilities();
void SetCurrentBackend(Backend* backend);

} // namespace components
