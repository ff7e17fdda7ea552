// TMemo as a textarea.
#include "web_peers.h"

namespace components {

namespace {

// Bounds and the element come from the base template; only the text and the read-only state are
// forwarded here.
class WebMemoPeer final : public WebControlPeer<MemoPeer, WebPage::ControlKind::Memo> {
public:
    using WebControlPeer::WebControlPeer;

    // Line breaks are converted in WebPage::SetMemoText, so callers pass CR LF text unchanged.
    void SetText(const std::string& text) override { Page().SetMemoText(Element(), text); }
    void SetReadOnly(bool readOnly) override { Page().SetReadOnly(Element(), readOnly); }
};

} // namespace

std::unique_ptr<MemoPeer> CreateWebMemo(const WebPage::Handle& window)
{
    return std::make_unique<WebMemoPeer>(window);
}

} // namespace components
