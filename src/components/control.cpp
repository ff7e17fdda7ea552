#include "control.h"

#include "form.h"

#include <cassert>

namespace components {

void TControl::SetLeft(int left) { SetBounds({left, m_bounds.top, m_bounds.width, m_bounds.height}); }
void TControl::SetTop(int top) { SetBounds({m_bounds.left, top, m_bounds.width, m_bounds.height}); }
void TControl::SetWidth(int width) { SetBounds({m_bounds.left, m_bounds.top, width, m_bounds.height}); }
void TControl::SetHeight(int height) { SetBounds({m_bounds.left, m_bounds.top, m_bounds.width, height}); }

void TControl::SetBounds(const Bounds& bounds)
{
    m_bounds = bounds;
    if (m_peer)
        m_peer->SetBounds(m_bounds);
}

void TControl::SetParent(TForm& parent)
{
    assert(!m_parent && "a control is placed on one form only");
    m_parent = &parent;
    m_peer = CreatePeer(parent.Peer());
    parent.PlaceControl(*this);
    InitializePeer();
    m_peer->SetBounds(m_bounds);
}

} // namespace components
