#include "control.h"

// The one include in the layer that runs back up, from a control to the form that is built on
// controls: placing a control tells its form, which decides its stacking and creates its peer.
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
    parent.PlaceControl(*this);
}

void TControl::CreatePeerOn(FormPeer& window, ControlPeer* above)
{
    m_peer = CreatePeer(window);
    window.StackControl(*m_peer, above);
    InitializePeer();
    m_peer->SetBounds(m_bounds);
}

} // namespace components
