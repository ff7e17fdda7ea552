// TLabel as a span of one line of text.
#include "web_peers.h"

namespace components {

namespace {

// The base template gets the peer interface and the control kind, which leaves only the label's
// own caption, font and size to forward here.
class WebLabelPeer final : public WebControlPeer<LabelPeer, WebPage::ControlKind::Label> {
public:
    using WebControlPeer::WebControlPeer;

    void SetCaption(const std::string& caption) override { Page().SetLabelText(Element(), caption); }
    void SetFont(const FontSpec& font) override { Page().SetFont(Element(), font); }
    // Asks the page on each call, so nothing here goes stale when caption or font changes.
    Size NaturalSize() const override { return Page().NaturalSize(Element()); }
};

} // namespace

std::unique_ptr<LabelPeer> CreateWebLabel(const WebPage::Handle& window)
{
    return std::make_unique<WebLabelPeer>(window);
}

} // namespace components
