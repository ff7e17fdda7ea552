// Web peers of the components: C++ objects that hold the page's elements and call the page's
// half of the backend, web_page.js, through Module.web.
#pragma once

#include "components/backend.h"

#include <emscripten/val.h>

#include <memory>
#include <string>

namespace components::web {

// The page's half of the backend.
inline emscripten::val Page()
{
    return emscripten::val::module_property("web");
}

// Our text has CR LF line breaks; the page's has LF.
std::string WithLfBreaks(const std::string& text);

// A control's element in the window's client area.
class WebControl {
public:
    explicit WebControl(emscripten::val element) : m_element(std::move(element)) {}
    ~WebControl() { m_element.call<void>("remove"); }
    WebControl(const WebControl&) = delete;
    WebControl& operator=(const WebControl&) = delete;

    emscripten::val Element() const { return m_element; }
    void SetElementBounds(const Bounds& bounds) const
    {
        Page().call<void>("setBounds", m_element, bounds.left, bounds.top, bounds.width, bounds.height);
    }

private:
    emscripten::val m_element;
};

std::unique_ptr<MemoPeer> CreateWebMemo(const emscripten::val& window);
std::unique_ptr<LabelPeer> CreateWebLabel(const emscripten::val& window);
std::unique_ptr<ImagePeer> CreateWebImage(const emscripten::val& window);

// The element of a control peer that this backend made.
emscripten::val ElementOf(ControlPeer& control);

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
void DispatchToForm(WebFormPeer& form, const emscripten::val& event);

// Dispatches the events that have arrived, without waiting for more; for tests that drive the
// window without running the event loop.
void DispatchPendingEvents();

} // namespace components::web
