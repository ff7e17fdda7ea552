// The web backend: the event loop, the error dialog and PNG decoding through the browser's own
// decoder. Built with ASYNCIFY: where the program waits for the page (the next event, the
// dialog's answer, a fetched or decoded picture), its C++ stack is put aside and the browser
// runs on; the wait then returns like any call. So the loop, the modal dialog and loading a
// picture keep the meaning they have on the desktop, and no command starts before the one
// before it has ended.
#include "components/errors.h"
#include "web_peers.h"

#include <map>
#include <utility>

namespace components {

using emscripten::val;

namespace {

class WebBackend final : public Backend, public FormRegistry {
public:
    // A page stays on the screen once the program has ended.
    void ShowEnded(const std::string& notice) override { Page().Ended(notice); }

    void SetApplicationIcon(std::span<const unsigned char> icoFile) override { Page().SetIcon(icoFile); }

    std::unique_ptr<FormPeer> CreateForm(EventSink& sink) override { return CreateWebForm(sink, *this); }

    void RunLoop() override
    {
        while (!m_quit)
            Dispatch(Page().NextEvent());
        m_quit = false;
    }

    void Quit() override { m_quit = true; }

    DialogAnswer ShowErrorDialog(const std::string& caption, const std::string& text) override
    {
        return Page().ShowErrorDialog(caption, text);
    }

    // The page keeps the decoded picture and draws it; the bitmap holds its id.
    Bitmap DecodePng(std::span<const unsigned char> data) override
    {
        const val result = Page().DecodePicture(data);
        if (!result["ok"].as<bool>())
            throw EInvalidGraphic(result["reason"].as<std::string>());

        Bitmap bitmap;
        bitmap.width = result["width"].as<int>();
        bitmap.height = result["height"].as<int>();
        bitmap.stride = bitmap.width;
        bitmap.storage = std::make_shared<WebPicture>(result["id"].as<int>());
        return bitmap;
    }

    int Register(WebFormPeer& form) override
    {
        m_forms[++m_lastId] = &form;
        return m_lastId;
    }

    void Unregister(int id) override { m_forms.erase(id); }

    void Dispatch(const val& event)
    {
        // An event for a window that has gone since is dropped.
        const auto form = m_forms.find(event["form"].as<int>());
        if (form != m_forms.end())
            DispatchToForm(*form->second, event);
    }

private:
    bool m_quit = false;
    int m_lastId = 0;
    std::map<int, WebFormPeer*> m_forms;
};

} // namespace

void DispatchPendingEvents()
{
    auto& backend = dynamic_cast<WebBackend&>(CurrentBackend());
    for (val event = Page().PendingEvent(); !event.isNull(); event = Page().PendingEvent())
        backend.Dispatch(event);
}

std::unique_ptr<Backend> CreateBackend(int&, char**)
{
    return std::make_unique<WebBackend>();
}

} // namespace components
