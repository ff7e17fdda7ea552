// TMemo as a textarea.
#include "web_peers.h"

namespace components {

namespace {

class WebMemoPeer final : public MemoPeer, public WebControl {
public:
    explicit WebMemoPeer(const WebPage::Handle& window) : WebControl(window, WebPage::ControlKind::Memo) {}

    void SetBounds(const Bounds& bounds) override { Page().SetBounds(Element(), bounds); }
    void SetText(const std::string& text) override { Page().SetMemoText(Element(), text); }
    void SetReadOnly(bool readOnly) override { Page().SetReadOnly(Element(), readOnly); }
};

} // namespace

std::unique_ptr<MemoPeer> CreateWebMemo(const WebPage::Handle& window)
{
    return std::make_unique<WebMemoPeer>(window);
}

} // namespace components
