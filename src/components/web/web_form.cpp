// A form as a window element in the page: a title bar, the menu bar and the client area, in
// which the controls are placed at their pixel positions.
#include "web_peers.h"

#include <vector>

namespace components::web {

using emscripten::val;

class WebFormPeer final : public FormPeer {
public:
    WebFormPeer(EventSink& sink, FormRegistry& registry)
        : m_sink(sink), m_registry(registry), m_id(registry.Register(*this)),
          m_window(Page().call<val>("createWindow", m_id))
    {
    }

    ~WebFormPeer() override
    {
        m_registry.Unregister(m_id);
        Page().call<void>("destroyWindow", m_window);
    }

    void SetCaption(const std::string& caption) override { Page().call<void>("setCaption", m_window, caption); }
    void SetPosition(int left, int top) override { Page().call<void>("setPosition", m_window, left, top); }
    void SetClientSize(int width, int height) override
    {
        Page().call<void>("setClientSize", m_window, width, height);
    }

    void SetMenu(const std::vector<MenuEntry>& entries) override
    {
        m_items.clear();
        val list = val::array();
        for (const MenuEntry& entry : entries) {
            val described = val::object();
            described.set("caption", entry.caption);
            described.set("parent", entry.parent);
            described.set("opensMenu", entry.opensMenu);
            list.call<void>("push", described);
            m_items.push_back(entry.opensMenu ? nullptr : entry.item);
        }
        Page().call<void>("setMenu", m_window, list);
    }

    void Show() override { Page().call<void>("setShown", m_window, true); }
    void Hide() override { Page().call<void>("setShown", m_window, false); }

    std::unique_ptr<MemoPeer> CreateMemo() override { return CreateWebMemo(m_window); }
    std::unique_ptr<LabelPeer> CreateLabel() override { return CreateWebLabel(m_window); }
    std::unique_ptr<ImagePeer> CreateImage() override { return CreateWebImage(m_window); }

    void StackControl(ControlPeer& control, ControlPeer* above) override
    {
        Page().call<void>("stack", m_window, ElementOf(control), above ? ElementOf(*above) : val::null());
    }

    void Dispatch(const val& event)
    {
        if (event["kind"].as<std::string>() == "close") {
            m_sink.CloseRequested();
            return;
        }
        const int entry = event["entry"].as<int>();
        // An event from an older menu names an entry that may be gone.
        if (entry >= 0 && entry < static_cast<int>(m_items.size()) && m_items[entry])
            m_sink.MenuItemChosen(*m_items[entry]);
    }

private:
    EventSink& m_sink;
    FormRegistry& m_registry;
    int m_id;
    val m_window;
    std::vector<TMenuItem*> m_items; // by entry index; null for entries that open a menu
};

std::unique_ptr<FormPeer> CreateWebForm(EventSink& sink, FormRegistry& registry)
{
    return std::make_unique<WebFormPeer>(sink, registry);
}

void DispatchToForm(WebFormPeer& form, const val& event)
{
    form.Dispatch(event);
}

} // namespace components::web
