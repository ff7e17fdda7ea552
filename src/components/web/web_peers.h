// Web peers of the components: C++ objects that hold the page's elements and reach the page
// only through WebPage.
#pragma once

#include "components/backend.h"
#include "web_page.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace components {

// A control's element in the window's client area, removed with its peer.
class WebControl {
public:
    WebControl(const WebPage::Handle& window, WebPage::ControlKind kind)
        : m_element(Page().CreateControl(window, kind))
    {
    }
    ~WebControl() { Page().RemoveControl(m_element); }
    WebControl(const WebControl&) = delete;
    WebControl& operator=(const WebControl&) = delete;

    const WebPage::Handle& Element() const { return m_element; }

private:
    WebPage::Handle m_element;
};

// The peer of one kind of control: the element, and the bounds every control takes.
template <typename Peer, WebPage::ControlKind kind>
class WebControlPeer : public Peer, public WebControl {
public:
    explicit WebControlPeer(const WebPage::Handle& window) : WebControl(window, kind) {}

    void SetBounds(const Bounds& bounds) override { Page().SetBounds(Element(), bounds); }
};

// A picture the page has decoded and keeps, under its id, for as long as a bitmap holds it
// (Bitmap::storage of every bitmap this backend decodes). Its pixels stay on the page.
struct WebPicture {
    explicit WebPicture(int id) : id(id) {}
    ~WebPicture() { Page().ReleasePicture(id); }
    WebPicture(const WebPicture&) = delete;
    WebPicture& operator=(const WebPicture&) = delete;

    int id;
};

// The page's picture behind a bitmap this backend decoded.
inline const WebPicture& PictureOf(const Bitmap& bitmap)
{
    return *static_cast<const WebPicture*>(bitmap.storage.get());
}

std::unique_ptr<MemoPeer> CreateWebMemo(const WebPage::Handle& window);
std::unique_ptr<LabelPeer> CreateWebLabel(const WebPage::Handle& window);
std::unique_ptr<ImagePeer> CreateWebImage(const WebPage::Handle& window);

// The element of a control peer that this backend made.
const WebPage::Handle& ElementOf(ControlPeer& control);

class WebFormPeer;

// What the form peers need from the backend: a number for each window, by which the page's
// events name the window they belong to.
class FormRegistry {
public:
    virtual int Register(WebFormPeer& form) = 0;
    virtual void Unregister(int id) = 0;

protected:
    ~FormRegistry() = default;
};

std::unique_ptr<FormPeer> CreateWebForm(EventSink& sink, FormRegistry& registry);

// Hands one event from the page's queue to the window it names.
void DispatchToForm(WebFormPeer& form, const WebPage::Handle& event);

// Dispatches the events that have arrived, without waiting for more; for tests that drive the
// window without running the event loop.
void DispatchPendingEvents();

} // namespace components
