/*
 * Holds a form's state and mirrors it to a window that is created on the first Show(). Setters
 * store the value and forward it if the peer exists; CreatePeers() sends what was stored before
 * that. Events from the window come in through MenuItemChosen() and CloseRequested(), which hand
 * them to the host when there is one.
 */
#include "form.h"

#include "control.h"
#include "menu.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace components {

TForm::TForm(std::string className)
    : TComponent(std::move(className))
{
}

TForm::~TForm()
{
    // The controls go first, while the window they live in still exists.
    DestroyComponents();
}

const FormClassInfo& TForm::ClassInfo() const
{
    // Static, because callers get a reference that must outlive the call.
    static const FormClassInfo none;
    return none;
}

void TForm::SetCaption(std::string caption)
{
    m_caption = std::move(caption);
    if (m_peer)
        m_peer->SetCaption(m_caption);
}

void TForm::SetLeft(int left)
{
    m_bounds.left = left;
    // Setting one coordinate is enough for both to be sent.
    m_placed = true;
    SendPosition();
}

void TForm::SetTop(int top)
{
    m_bounds.top = top;
    m_placed = true;
    SendPosition();
}

void TForm::SetClientWidth(int width)
{
    m_clientWidth = width;
    m_sized = true;
    SendClientSize();
}

void TForm::SetClientHeight(int height)
{
    m_clientHeight = height;
    m_sized = true;
    SendClientSize();
}

void TForm::SendPosition()
{
    if (m_peer && m_placed && CurrentBackend().PlacesWindows())
        m_peer->SetPosition(m_bounds.left, m_bounds.top);
}

void TForm::SendClientSize()
{
    if (m_peer && m_sized)
        m_peer->SetClientSize(m_clientWidth, m_clientHeight);
}

void TForm::SetMenu(TMainMenu* menu)
{
    m_menu = menu;
    if (m_peer)
        m_peer->SetMenu(m_menu ? m_menu->Entries() : std::vector<MenuEntry>{});
}

void TForm::PlaceControl(TControl& control)
{
    if (control.m_parent)
        throw std::logic_error("a control is placed on one form only");
    control.m_parent = this;
    m_controls.push_back(&control);
    // Before the first Show() there is no window yet; CreatePeers() catches up on the controls
    // collected here.
    if (m_peer)
        CreateControlPeer(control);
}

bool TForm::AddChild(TComponent& child)
{
    if (auto* control = dynamic_cast<TControl*>(&child)) {
        PlaceControl(*control);
        return true;
    }
    // A main menu is accepted but not attached; SetMenu() does that.
    return dynamic_cast<TMainMenu*>(&child) != nullptr;
}

void TForm::CreateControlPeer(TControl& control)
{
    // Native windows lie above every painted control: a painted control goes above the
    // painted ones placed before it and below the lowest window; a window goes on top.
    ControlPeer* above = nullptr;
    if (!control.IsWindowed()) {
        // Only controls placed earlier are searched, as later ones have no peer yet while
        // CreatePeers() runs. With label A, memo M and label B placed in that order, B finds M and
        // goes directly below it, giving A, B, M from the bottom up.
        const auto placedBefore = std::find(m_controls.begin(), m_controls.end(), &control);
        const auto lowestWindow = std::find_if(m_controls.begin(), placedBefore,
                                               [](const TControl* placed) { return placed->IsWindowed(); });
        if (lowestWindow != placedBefore)
            above = (*lowestWindow)->Peer();
    }
    control.CreatePeerOn(*m_peer, above);
}

void TForm::CreatePeers()
{
    m_peer = CurrentBackend().CreateForm(*this);
    m_peer->SetCaption(m_caption);
    SendPosition();
    SendClientSize();
    for (TControl* control : m_controls)
        CreateControlPeer(*control);
    if (m_menu)
        m_peer->SetMenu(m_menu->Entries());
}

void TForm::Show()
{
    if (!m_peer)
        CreatePeers();
    m_visible = true;
    m_peer->Show();
}

void TForm::Close()
{
    m_visible = false;
    // The peer is hidden, not destroyed, so a later Show() reuses it.
    if (m_peer)
        m_peer->Hide();
    if (m_host)
        m_host->FormClosed(*this);
}

void TForm::MenuItemChosen(TMenuItem& item) noexcept
{
    if (m_host)
        m_host->RunCommand(item);
}

void TForm::CloseRequested() noexcept
{
    if (m_host)
        m_host->RequestClose(*this);
    else
        Close();
}

} // namespace components
