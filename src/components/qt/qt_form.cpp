// A form as a QMainWindow: the menu bar on top and a plain client widget below it, in which
// the controls are placed at their pixel positions.
#include "qt_peers.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstddef>
#include <vector>

namespace components {

namespace {

// Shows a form's window and passes menu choices and close requests on to the EventSink instead of
// acting on them. The requested client size is remembered, and the window is resized from it
// whenever that size or the menu is set, since the menu bar takes its height from the same window.
// Controls are created inside the client widget, below the bar.
class QtFormPeer final : public QMainWindow, public FormPeer {
public:
    explicit QtFormPeer(EventSink& sink) : m_sink(sink), m_client(new QWidget(this))
    {
        setCentralWidget(m_client);
    }

    void SetCaption(const std::string& caption) override { setWindowTitle(ToQt(caption)); }
    void SetPosition(int left, int top) override { move(left, top); }

    void SetClientSize(int width, int height) override
    {
        m_clientSize = {width, height};
        ApplyClientSize();
    }

    void SetMenu(const std::vector<MenuEntry>& entries) override
    {
        menuBar()->clear();
        std::vector<QMenu*> menus(entries.size(), nullptr);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const MenuEntry& entry = entries[i];
            // A negative parent means the menu bar itself. Otherwise it must index an earlier
            // entry that opens a menu, since menus is filled in order and holds null elsewhere.
            QWidget* container = entry.parent < 0 ? static_cast<QWidget*>(menuBar()) : menus[static_cast<std::size_t>(entry.parent)];
            if (entry.opensMenu) {
                menus[i] = new QMenu(ToQt(entry.caption), container);
                container->addAction(menus[i]->menuAction());
                continue;
            }
            auto* action = new QAction(ToQt(entry.caption), container);
            TMenuItem* item = entry.item;
            // The item pointer is captured by value, so entries need not outlive this call; the
            // item itself must live as long as the action can fire.
            connect(action, &QAction::triggered, this, [this, item] { m_sink.MenuItemChosen(*item); });
            container->addAction(action);
        }
        menuBar()->setVisible(!entries.empty());
        ApplyClientSize();
    }

    void Show() override { show(); }
    void Hide() override { hide(); }

    std::unique_ptr<MemoPeer> CreateMemo() override { return CreateQtMemo(m_client); }
    std::unique_ptr<LabelPeer> CreateLabel() override { return CreateQtLabel(m_client); }
    std::unique_ptr<ImagePeer> CreateImage() override { return CreateQtImage(m_client); }

    void StackControl(ControlPeer& control, ControlPeer* above) override
    {
        auto& widget = dynamic_cast<QWidget&>(control);
        if (above)
            widget.stackUnder(&dynamic_cast<QWidget&>(*above));
        else
            widget.raise();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The form hides the window when it decides to close.
        event->ignore();
        m_sink.CloseRequested();
    }

private:
    void ApplyClientSize()
    {
        // isVisibleTo counts the bar even while the form is still hidden, when isVisible would be
        // false. A 640 x 480 client with a 22 pixel bar gives a 640 x 502 window.
        const int menuHeight = menuBar()->isVisibleTo(this) ? menuBar()->sizeHint().height() : 0;
        resize(m_clientSize.width, m_clientSize.height + menuHeight);
    }

    EventSink& m_sink;
    QWidget* m_client;
    Size m_clientSize;
};

} // namespace

std::unique_ptr<FormPeer> CreateQtForm(EventSink& sink)
{
    return std::make_unique<QtFormPeer>(sink);
}

} // namespace components
