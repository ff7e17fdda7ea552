// A form as a window element in the page: a title bar, the menu bar and the client area, in
// which the controls are placed at their pixel positions.
#include "web_peers.h"

#include <vector>

namespace components {

class WebFormPeer final : public FormPeer {
public:
    WebFormPeer(EventSink& sink, FormRegistry& registry)
        : m_sink(sink), m_registry(registry), m_id(registry.Register(*this)), m_window(Page().CreateWindow(m_id))
    {
    }

    ~WebFormPeer() override
    {
        m_registry.Unregister(m_id);
        Page().DestroyWindow(m_window);
    }

    void SetCaption(const std::string& caption) override { Page().SetCaption(m_window, caption); }
    void SetPosition(int left, int top) override { Page().SetPosition(m_window, left, top); }
    void SetClientSize(int width, int height) override { Page().SetClientSize(m_window, width, height); }

    void SetMenu(const std::vector<MenuEntry>& entries) override
    {
        m_items.clear();
        for (const MenuEntry& entry : entries)
            m_items.push_back(entry.opensMenu ? nullptr : entry.item);
        Page().SetMenu(m_window, entries);
    }

    void Show() override { Page().SetShown(m_window, true); }
    void Hide() override { Page().SetShown(m_window, false); }

    std::unique_ptr<MemoPeer> CreateMemo() override { return CreateWebMemo(m_window); }
    std::unique_ptr<LabelPeer> CreateLabel() override { return CreateWebLabel(m_window); }
    std::unique_ptr<ImagePeer> CreateImage() override { return CreateWebImage(m_window); }

    void StackControl(ControlPeer& control, ControlPeer* above) override
    {
        Page().Stack(m_window, ElementOf(control), above ? ElementOf(*above) : WebPage::Handle::null());
    }

    void Dispatch(const WebPage::Handle& event)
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
    WebPage::Handle m_window;
    std::vector<TMenuItem*> m_items; // by entry index; null for entries that open a menu
};

std::unique_ptr<FormPeer> CreateWebForm(EventSink& sink, FormRegistry& registry)
{
    return std::make_unique<WebFormPeer>(sink, registry);
}

void DispatchToForm(WebFormPeer& form, const WebPage::Handle& event)
{
    form.Dispatch(event);
}

const WebPage::Handle& ElementOf(ControlPeer& control)
{
    return dynamic_cast<WebControl&>(control).Element();
}

} // namespace components
