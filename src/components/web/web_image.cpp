// TImage as a canvas that shows the picture unscaled from its top-left corner, an image named
// for screen readers while it shows one.
#include "web_peers.h"

namespace components {

namespace {

class WebImagePeer final : public WebControlPeer<ImagePeer, WebPage::ControlKind::Image> {
public:
    using WebControlPeer::WebControlPeer;

    // The page draws the picture it decoded.
    void SetBitmap(const Bitmap* bitmap) override { Page().SetPicture(Element(), bitmap ? PictureOf(*bitmap).id : 0); }
    void SetAccessibleName(const std::string& name) override { Page().SetPictureName(Element(), name); }
};

} // namespace

std::unique_ptr<ImagePeer> CreateWebImage(const WebPage::Handle& window)
{
    return std::make_unique<WebImagePeer>(window);
}

} // namespace components
