// The interface between the toolkit-free components and one backend. Each backend folder
// (qt/, and test doubles) provides CreateBackend() and the peers below; the components keep
// every piece of state and only ask a peer to mirror it.
//
// Text crosses this interface as UTF-8; line breaks inside it are CR LF and each backend
// converts them to its own convention. Peers are owned by the component they mirror.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace components {

class TMainMenu;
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
// made them in, kept alive by `storage`, so that a large picture is never copied.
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

struct FontSpec {
    std::string name = "default";
    int height = 0; // < 0: character height in pixels; 0: the backend's default size
    bool bold = false;
    bool italic = false;
    FontPitch pitch = FontPitch::Default;
    int charSet = 1; // 0 = ANSI, 1 = the system default
    FontQuality quality = FontQuality::Default;
    bool operator==(const FontSpec&) const = default;
};

enum class DialogAnswer { Ok, Abort };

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
    // Builds the native menu bar from the menu's entries; choosing one reports it to the sink.
    virtual void SetMenu(const TMainMenu* menu) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    virtual std::unique_ptr<MemoPeer> CreateMemo() = 0;
    virtual std::unique_ptr<LabelPeer> CreateLabel() = 0;
    virtual std::unique_ptr<ImagePeer> CreateImage() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The executable's file name without directory and extension.
    virtual std::string ExecutableTitle() const = 0;
    // The icon of the application and all its windows, as the bytes of an .ico file.
    virtual void SetApplicationIcon(std::span<const unsigned char> icoFile) = 0;

    virtual std::unique_ptr<FormPeer> CreateForm(EventSink& sink) = 0;

    // Handles events until Quit() is called.
    virtual void RunLoop() = 0;
    virtual void Quit() = 0;

    // A modal error dialog with the buttons OK (default; also Escape) and Abort.
    virtual DialogAnswer ShowErrorDialog(const std::string& caption, const std::string& text) = 0;

    // Decodes a whole PNG file. Throws EInvalidGraphic with the decoder's reason on failure.
    virtual Bitmap DecodePng(std::span<const unsigned char> data) = 0;
};

// Defined once by the backend that the build links in.
std::unique_ptr<Backend> CreateBackend(int& argc, char** argv);

} // namespace components
