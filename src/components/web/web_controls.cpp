// The controls as elements of the client area: TMemo as a textarea, TLabel as a span of one
// line of text, TImage as a canvas that shows the picture unscaled from its top-left corner.
#include "web_peers.h"

#include <vector>

namespace components::web {

using emscripten::val;

namespace {

// The constructor has the page create the element and hands it to WebControl; every method then
// reaches it through Element().
class WebMemoPeer final : public MemoPeer, public WebControl {
public:
    // The kind name tells the page which element to build inside the window.
    explicit WebMemoPeer(const val& window) : WebControl(Page().call<val>("createControl", window, std::string("memo"))) {}

    void SetBounds(const Bounds& bounds) override { SetElementBounds(bounds); }
    void SetText(const std::string& text) override
    {
        Page().call<void>("setMemoText", Element(), WithLfBreaks(text));
    }
    // A read-only textarea still lets the user select and copy, and the program can still replace
    // its text.
    void SetReadOnly(bool readOnly) override { Element().set("readOnly", readOnly); }
};

class WebLabelPeer final : public LabelPeer, public WebControl {
public:
    explicit WebLabelPeer(const val& window) : WebControl(Page().call<val>("createControl", window, std::string("label"))) {}

    void SetBounds(const Bounds& bounds) override { SetElementBounds(bounds); }
    // Setting textContent shows the caption literally: characters such as < are not parsed as
    // markup.
    void SetCaption(const std::string& caption) override { Element().set("textContent", WithLfBreaks(caption)); }

    // Character set and quality have no counterpart in CSS and are left to the browser.
    void SetFont(const FontSpec& font) override
    {
        // The name "default" goes to the page as an empty family. The sign of the height is
        // dropped, so -11 and 11 both arrive as 11.
        Page().call<void>("setFont", Element(), font.name == "default" ? std::string() : font.name,
                          font.height < 0 ? -font.height : font.height, font.bold, font.italic,
                          font.pitch == FontPitch::Fixed);
    }

    Size NaturalSize() const override
    {
        // Measured by the page at each call and not cached here, so a changed caption or font
        // needs no invalidation.
        const val size = Page().call<val>("naturalSize", Element());
        return {size["width"].as<int>(), size["height"].as<int>()};
    }
};

class WebImagePeer final : public ImagePeer, public WebControl {
public:
    explicit WebImagePeer(const val& window) : WebControl(Page().call<val>("createControl", window, std::string("image"))) {}

    void SetBounds(const Bounds& bounds) override { SetElementBounds(bounds); }

    // A canvas takes straight RGBA bytes; the picture's pixels are premultiplied ARGB.
    void SetBitmap(const Bitmap* bitmap) override
    {
        // No bitmap is sent as a 0 by 0 picture with null in place of the pixels.
        if (!bitmap) {
            Page().call<void>("setPicture", Element(), 0, 0, val::null());
            return;
        }
        // Four bytes a pixel, so 3 by 2 pixels take 24; the cast comes first so that the product
        // is computed as std::size_t rather than int.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(bitmap->width) * bitmap->height * 4);
        unsigned char* out = rgba.data();
        for (int y = 0; y < bitmap->height; ++y) {
            for (int x = 0; x < bitmap->width; ++x, out += 4) {
                const std::uint32_t pixel = bitmap->Pixel(x, y);
                const unsigned alpha = pixel >> 24;
                // Undoes the premultiplication, rounding to nearest: channel 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Alpha 0 is handled apart to avoid dividing by zero.
                const auto straight = [alpha](unsigned channel) {
                    return static_cast<unsigned char>(alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha);
                };
                out[0] = straight(pixel >> 16 & 0xff);
                out[1] = straight(pixel >> 8 & 0xff);
                out[2] = straight(pixel & 0xff);
                out[3] = static_cast<unsigned char>(alpha);
            }
        }
        // The view points straight into rgba without copying it, so the page must take what it
        // needs during this call; the vector is freed on return.
        Page().call<void>("setPicture", Element(), bitmap->width, bitmap->height,
                          val(emscripten::typed_memory_view(rgba.size(), rgba.data())));
    }
};

} // namespace

std::unique_ptr<MemoPeer> CreateWebMemo(const val& window)
{
    return std::make_unique<WebMemoPeer>(window);
}

std::unique_ptr<LabelPeer> CreateWebLabel(const val& window)
{
    return std::make_unique<WebLabelPeer>(window);
}

std::unique_ptr<ImagePeer> CreateWebImage(const val& window)
{
    return std::make_unique<WebImagePeer>(window);
}

// Crosses from the peer interface to the WebControl base of the same object. A control that is not
// a WebControl makes the reference cast throw std::bad_cast.
val ElementOf(ControlPeer& control)
{
    return dynamic_cast<WebControl&>(control).Element();
}

} // namespace components::web
