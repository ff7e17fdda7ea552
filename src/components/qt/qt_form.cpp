// A form as a QMainWindow: the menu bar on top and a plain client widget below it, in which
// the controls are placed at their pixel positions.
#include "components/menu.h"
#include "qt_peers.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace components {

namespace {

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

    void SetMenu(const TMainMenu* menu) override
    {
        menuBar()->clear();
        if (menu) {
            for (TMenuItem* item : menu->Items())
                AddEntry(menuBar(), *item);
        }
        menuBar()->setVisible(menu != nullptr);
        ApplyClientSize();
    }

    void Show() override { show(); }
    void Hide() override { hide(); }

    std::unique_ptr<MemoPeer> CreateMemo() override
    {
        auto peer = CreateQtMemo(m_client);
        // Native windows lie above the painted controls; remember the lowest of them.
        if (!m_lowestWindowed)
            m_lowestWindowed = dynamic_cast<QWidget*>(peer.get());
        return peer;
    }

    std::unique_ptr<LabelPeer> CreateLabel() override { return StackPainted(CreateQtLabel(m_client)); }
    std::unique_ptr<ImagePeer> CreateImage() override { return StackPainted(CreateQtImage(m_client)); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        m_sink.CloseRequested();
    }

private:
    // A painted control goes above the painted ones created before it and below the windows.
    template <typename Peer>
    std::unique_ptr<Peer> StackPainted(std::unique_ptr<Peer> peer)
    {
        if (m_lowestWindowed)
            dynamic_cast<QWidget&>(*peer).stackUnder(m_lowestWindowed);
        return peer;
    }

    // Adds the entry to a menu bar or a menu; an entry with sub-entries becomes a submenu.
    void AddEntry(QWidget* container, TMenuItem& item)
    {
        if (!item.Items().empty()) {
            auto* submenu = new QMenu(ToQt(item.Caption()), container);
            for (TMenuItem* child : item.Items())
                AddEntry(submenu, *child);
            container->addAction(submenu->menuAction());
            return;
        }
        auto* action = new QAction(ToQt(item.Caption()), container);
        connect(action, &QAction::triggered, this, [this, &item] { m_sink.MenuItemChosen(item); });
        container->addAction(action);
    }

    void ApplyClientSize()
    {
        const int menuHeight = menuBar()->isVisibleTo(this) ? menuBar()->sizeHint().height() : 0;
        resize(m_clientSize.width, m_clientSize.height + menuHeight);
    }

    EventSink& m_sink;
    QWidget* m_client;
    QPointer<QWidget> m_lowestWindowed;
    Size m_clientSize;
};

} // namespace

std::unique_ptr<FormPeer> CreateQtForm(EventSink& sink)
{
    return std::make_unique<QtFormPeer>(sink);
}

} // namespace components
