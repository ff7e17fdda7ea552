// The interface between the toolkit-free components and one backend: what a backend provides,
// with each rule beside the call it governs. docs/backends.md walks through writing one.
//
// The components keep every piece of state and decide every rule of the window; a peer only
// mirrors in its toolkit what it is told. What holds for every call:
// - Threads. The layer calls the backend on one thread only, the one that called
//   CreateBackend(); the backend calls back (EventSink) on that thread, from within RunLoop(),
//   ShowErrorDialog() or a peer's call, never from another thread.
// - Waiting. A call that waits for the user or the system (RunLoop(), ShowErrorDialog(),
//   DecodePng(), ReadWholeFile()) returns only once it is done; a platform that cannot block,
//   as the browser, must still keep that meaning (web/ does it with emscripten's ASYNCIFY).
// - Pixels. Every position and size here is a logical pixel: at 100 % one screen pixel; on a
//   desktop scaled to 125, 150 or 200 % the backend scales the whole window by that factor,
//   fonts and layout alike (what Windows does for a program that declares itself not
//   DPI-aware), so that the window always looks as designed. A toolkit that scales only by
//   whole factors takes the largest whole factor not above the desktop's (125 % and 150 % show
//   at 100 %, 200 % at 2): the window is then smaller than designed, never cut off, and fonts
//   are never scaled apart from the layout.
// - Text. Text reaches the backend as UTF-8 with CR LF line breaks; the backend converts it to
//   its toolkit's encoding and line breaks. No call returns text to the layer.
// - Errors. Any call may throw std::bad_alloc, and a peer's creation an Exception with the
//   system's reason when the system refuses a window; DecodePng() and ReadWholeFile() throw
//   what they say; nothing else throws. Every function the toolkit or the system calls back (a
//   window or dialog procedure, a signal handler, a page's callback) is noexcept or catches
//   everything it calls: an exception cannot be unwound through the system's own frames
//   (32-bit Windows unwinds with DWARF tables that user32's frames do not have), so an error
//   that reached such a boundary ends the program there, at once, instead of at random.
// - Lifetimes. Peers are owned by the component they mirror. A form's control peers are
//   destroyed before the form's peer, and every peer before the Backend.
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
// that keeps the decoded picture on its side and draws it from there (the browser's) leaves
// `pixels` null and holds its own handle in `storage`: the layer never reads the pixels, only
// the size; a backend's window tests read them back through its probe.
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
// without a font of its own are shown in (a font's em: Qt's pixel size, CSS's font-size, a
// negative LOGFONT height), in the platform's own sans serif: the height the window was designed
// with, at which every planet's text fits its memo with room to spare. The menu bar and the
// error dialog keep the platform's own font.
constexpr int DefaultFontHeight = 11;
// The height of a line in that font, as a Windows font of that character height takes it; where
// the toolkit chooses line heights apart from the font (a browser's "normal"), lines take this.
constexpr int DefaultLineHeight = 13;

// What a screen reader calls the error dialog's symbol (Backend::ShowErrorDialog()).
inline constexpr char ErrorSymbolName[] = "Fehler";

// A label's font. The family, height, bold and italic are always kept; pitch, character set and
// quality are hints a backend may leave out where its toolkit has nothing to match them by.
struct FontSpec {
    std::optional<std::string> family; // none: the platform's own sans serif
    // < 0: the character height, as DefaultFontHeight; 0: DefaultFontHeight; > 0: the height of
    // the font's cell (character height plus internal leading), which a toolkit that matches
    // fonts only by their em takes as the character height.
    int height = 0;
    bool bold = false;
    bool italic = false;
    FontPitch pitch = FontPitch::Default;
    FontCharSet charSet = FontCharSet::SystemDefault;
    FontQuality quality = FontQuality::Default;
    bool operator==(const FontSpec&) const = default;
};

enum class DialogAnswer { Ok, Abort };

// A menu caption split at its mnemonic mark: in a caption "&" marks the next character as the
// entry's mnemonic and "&&" stands for one "&". `mnemonic` is the byte offset in `text` (UTF-8)
// of the character that "&" marked (the first, if several are), if any.
struct MenuCaption {
    std::string text;
    std::optional<std::size_t> mnemonic;
    bool operator==(const MenuCaption&) const = default;
};
MenuCaption ParseMenuCaption(std::string_view caption);

// What a form peer reports back, always from the event loop or a dialog's, never from within a
// call of the layer's. Both calls are noexcept: the form reports a command's error itself, and
// nothing may be unwound through the toolkit's frames. The layer decides what to do with a
// report that comes while a command still runs (application.h).
class EventSink {
public:
    // The user chose an entry without sub-entries, by mouse or keyboard; reported once the menu
    // has closed.
    virtual void MenuItemChosen(TMenuItem& item) noexcept = 0;
    // The window system asked to close the window (its close box, Alt+F4, the window manager).
    // The peer leaves no menu active and neither hides nor destroys the window itself: the form
    // decides, and calls Hide().
    virtual void CloseRequested() noexcept = 0;

protected:
    ~EventSink() = default;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    // The control's place in the form's client area; it is cut off at its bounds.
    virtual void SetBounds(const Bounds& bounds) = 0;
};

// One entry of a menu bar, in the order of a walk through the menu tree: every entry comes
// after the entry whose menu holds it, and the entries of one menu come in their order.
struct MenuEntry {
    TMenuItem* item = nullptr; // what the sink is told when the entry is chosen
    int parent = -1;           // the index of the entry whose menu holds this one; -1: the bar
    std::string caption;       // with its mnemonic marks (MenuCaption)
    bool opensMenu = false;    // true: it has entries of its own and is never chosen itself
};

// A box of text with a border, in the default font, that wraps at word boundaries and has no
// scroll bars, in the platform's colours for a text box (a contrast theme's where one is on),
// read-only or not. A new one is empty and editable. A screen reader reads it as a text box
// named after its window's caption, which it follows.
class MemoPeer : public ControlPeer {
public:
    virtual void SetText(const std::string& text) = 0;
    // Read-only text can still be selected and copied.
    virtual void SetReadOnly(bool readOnly) = 0;
};

// One line of plain text in its own font: no mnemonic prefix ("&" shows as it is) and no line
// breaks of its own. A new one has an empty caption in the default font. A screen reader reads
// it as static text named by its caption.
class LabelPeer : public ControlPeer {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetFont(const FontSpec& font) = 0;
    // The width and height the caption takes in the current font; an empty caption takes no
    // width and the height of one line, as a caption of one character would. Exact while the
    // window is hidden.
    virtual Size NaturalSize() const = 0;
};

// A picture drawn unscaled from the control's top-left corner, blended over the window by the
// picture's alpha, and cut off at the control's bounds. A new one shows nothing.
class ImagePeer : public ControlPeer {
public:
    // nullptr shows nothing. The bitmap came from this backend's DecodePng(), is owned by the
    // picture and stays valid until the next call, so a peer may paint straight from it.
    virtual void SetBitmap(const Bitmap* bitmap) = 0;
    // What a screen reader calls the picture, with the role of one; empty while none is shown.
    virtual void SetAccessibleName(const std::string& name) = 0;
};

// A top-level window: a menu bar, if it has one, above a client area that holds the controls.
// A new one is hidden, with an empty caption and no menu bar.
class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // The position of the window's outer top-left corner on the screen. Called only where the
    // backend PlacesWindows().
    virtual void SetPosition(int left, int top) = 0;
    // The size of the client area below the menu bar: exactly that large, also when the menu bar
    // takes more than one row.
    virtual void SetClientSize(int width, int height) = 0;
    // Builds the menu bar from these entries, replacing any earlier one; no entries: no menu bar.
    // The client area keeps its size: a menu bar that changes height changes the window. At
    // 100 % the bar is the platform's own height, 15 to 40 pixels for one row. Each caption shows
    // without its marks, its mnemonic underlined and reachable with Alt where the platform does
    // so. The entries' TMenuItem pointers stay valid until the next SetMenu() or until the form
    // peer is destroyed; the backend only hands them back to the EventSink.
    // The bar works from the keyboard in one way on every platform, whatever the toolkit's own
    // habit: Alt pressed and released alone, or F10, makes the bar active with no menu open, its
    // first entry selected (shown where the toolkit shows it); Right and Left move along the
    // bar; Down opens the selected entry's menu with its first entry selected, and Down and Up
    // move in it; Return chooses the selected entry, also a bar entry that opens no menu; Escape
    // closes the open menu, and once more leaves the bar. Keys typed in quick succession are
    // taken in order, none lost while a menu opens. The window's close button and Alt+F4 still
    // close the window while the bar is active or a menu is open. A platform without a keyboard
    // bar of its own (a page) gets this from the backend.
    virtual void SetMenu(const std::vector<MenuEntry>& entries) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    // A new control in the client area, on top of the controls made before it, until the form
    // stacks it.
    virtual std::unique_ptr<MemoPeer> CreateMemo() = 0;
    virtual std::unique_ptr<LabelPeer> CreateLabel() = 0;
    virtual std::unique_ptr<ImagePeer> CreateImage() = 0;

    // Stacks a control of this form directly below `above`, or on top of all when `above` is
    // null. The form calls it once for every control, right after creating it; a peer never
    // reorders the controls by itself.
    virtual void StackControl(ControlPeer& control, ControlPeer* above) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Whether SetPosition() places the window on the screen: false where the window system
    // places every window itself (Wayland), and the layer then never calls it. The answer does
    // not change.
    virtual bool PlacesWindows() const { return true; }

    // The running executable's file name, without folder and extension, as the system records
    // it; empty where there is no executable (a page), and the layer then names the program.
    virtual std::string ExecutableTitle() const { return {}; }
    // The icon of the application and all its windows, as the bytes of an .ico file holding the
    // same picture drawn for several sizes (16 to 256 pixels; 256 stored as PNG). Every place
    // the window system shows it (title bar, task switcher) takes the image drawn for its size
    // rather than one image scaled. Called at most once, before any form exists.
    virtual void SetApplicationIcon(std::span<const unsigned char> icoFile) = 0;

    // A new form's peer, which reports to `sink`. The layer builds a form whole before it creates
    // its peers from the finished state (form.h says in which order), and shows it last.
    virtual std::unique_ptr<FormPeer> CreateForm(EventSink& sink) = 0;

    // Handles events until Quit(); nothing else ends it, not hiding or closing the last window
    // (a toolkit that quits then is told not to). A Quit() that comes before RunLoop() makes the
    // next RunLoop() return at once, once; one that comes while no loop runs and none follows
    // does nothing.
    virtual void RunLoop() = 0;
    virtual void Quit() = 0;

    // A modal error dialog with the error symbol, `caption` and `text` as given, and the buttons
    // "OK" (the default, with the focus) and "Abort", labelled so in every language; Escape and
    // the close box answer OK. It works with no window at all (at start-up, before the first
    // form exists, it is centred on the screen) and above the active window when there is one.
    // The backend makes it, owns it and has destroyed it when the call returns. A screen reader
    // reads it as an alert named by `caption`, with the symbol (a graphic named
    // ErrorSymbolName), `text` and the two buttons in it; `text` is English (the error
    // report's), and a backend that can mark a text's language marks it and "Abort" so.
    virtual DialogAnswer ShowErrorDialog(const std::string& caption, const std::string& text) = 0;

    // Decodes a whole PNG file into a Bitmap. Throws EInvalidGraphic with the decoder's reason
    // on failure.
    virtual Bitmap DecodePng(std::span<const unsigned char> data) = 0;

    // Leaves `notice` where the window was, once the program has ended, where that place stays
    // on the screen (a page); a desktop's window goes with the program, and does nothing here.
    virtual void ShowEnded(const std::string& /*notice*/) {}
};

// Defined once, by the backend the build has. Connects to the window system. When it cannot,
// it writes one line to standard error, "NAME: cannot connect to a display (...)", NAME being
// the program's file name as started and the parentheses saying what it tried, and ends the
// process with exit code 1.
std::unique_ptr<Backend> CreateBackend(int& argc, char** argv);

// A whole file's bytes, in a buffer that was never filled with anything else first.
struct FileContent {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
    std::span<const unsigned char> Bytes() const { return {data.get(), size}; }
};

// Defined by the backend (src/components/os/ has it for POSIX and Win32): reads the whole
// regular file `fileName` (relative names resolve against the current directory). Throws
// EFOpenError when it cannot be opened or is not a regular file, and EStreamError when it is
// larger than maxBytes or a read fails, with the messages of file_reader.h. The file is closed
// before the function returns or throws.
FileContent ReadWholeFile(const std::string& fileName, std::int64_t maxBytes);

// Defined by the backend (src/components/os/ has it for Win32 and Windows-1252): reads bytes in
// the system's code page (on Windows its ANSI code page, CP_ACP; elsewhere Windows-1252,
// Cp1252ToUtf8() of utf8.h) as UTF-8.
std::string SystemCodePageToUtf8(std::string_view text);

// The backend the application connected to; what the components ask for peers and decoding.
// Only valid between TApplication::Initialize() and the application's release.
Backend& CurrentBackend();
void SetCurrentBackend(Backend* backend);

} // namespace components
