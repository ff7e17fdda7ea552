// TImage as a canvas that shows the picture unscaled from its top-left corner.
#include "web_peers.h"

#include <vector>

namespace components {

namespace {

class WebImagePeer final : public ImagePeer, public WebControl {
public:
    explicit WebImagePeer(const WebPage::Handle& window) : WebControl(window, WebPage::ControlKind::Image) {}

    void SetBounds(const Bounds& bounds) override { Page().SetBounds(Element(), bounds); }

    // A canvas takes straight RGBA bytes; the picture's pixels are premultiplied ARGB.
    void SetBitmap(const Bitmap* bitmap) override
    {
        if (!bitmap) {
            Page().SetPicture(Element(), 0, 0, nullptr);
            return;
        }
        std::vector<unsigned char> rgba(static_cast<std::size_t>(bitmap->width) * bitmap->height * 4);
        unsigned char* out = rgba.data();
        for (int y = 0; y < bitmap->height; ++y) {
            for (int x = 0; x < bitmap->width; ++x, out += 4) {
                const std::uint32_t pixel = bitmap->Pixel(x, y);
                const unsigned alpha = pixel >> 24;
                const auto straight = [alpha](unsigned channel) {
                    return static_cast<unsigned char>(alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha);
                };
                out[0] = straight(pixel >> 16 & 0xff);
                out[1] = straight(pixel >> 8 & 0xff);
                out[2] = straight(pixel & 0xff);
                out[3] = static_cast<unsigned char>(alpha);
            }
        }
        Page().SetPicture(Element(), bitmap->width, bitmap->height, rgba.data());
    }
};

} // namespace

std::unique_ptr<ImagePeer> CreateWebImage(const WebPage::Handle& window)
{
    return std::make_unique<WebImagePeer>(window);
}

} // namespace components
