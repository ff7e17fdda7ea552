/*
 * Stores a control's bounds first and passes them on if a peer exists, so a control can be set up
 * before its window.
 */
#include "control.h"

namespace components {

// Each of these goes through the virtual SetBounds(), so an override sees single-edge changes too.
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

void TControl::CreatePeerOn(FormPeer& window, ControlPeer* above)
{
    m_peer = CreatePeer(window);
    window.StackControl(*m_peer, above);
    // PeerAs() reads m_peer, so the peer must be stored before this call.
    InitializePeer();
    m_peer->SetBounds(m_bounds);
}

} // namespace components
