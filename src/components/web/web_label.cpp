// TLabel as a span of one line of text.
#include "web_peers.h"

namespace components {

namespace {

class WebLabelPeer final : public LabelPeer, public WebControl {
public:
    explicit WebLabelPeer(const WebPage::Handle& window) : WebControl(window, WebPage::ControlKind::Label) {}

    void SetBounds(const Bounds& bounds) override { Page().SetBounds(Element(), bounds); }
    void SetCaption(const std::string& caption) override { Page().SetLabelText(Element(), caption); }
    void SetFont(const FontSpec& font) override { Page().SetFont(Element(), font); }
    Size NaturalSize() const override { return Page().NaturalSize(Element()); }
};

} // namespace

std::unique_ptr<LabelPeer> CreateWebLabel(const WebPage::Handle& window)
{
    return std::make_unique<WebLabelPeer>(window);
}

} // namespace components
