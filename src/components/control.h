// A visible control placed on a form. The control keeps its bounds and all of its state; its
// peer, created by the form once the form has its window, mirrors them.
#pragma once

#include "backend.h"
#include "component.h"

namespace components {

class TForm;

class TControl : public TComponent {
public:
    using TComponent::TComponent;

    const Bounds& BoundsRect() const { return m_bounds; }
    int Left() const { return m_bounds.left; }
    int Top() const { return m_bounds.top; }
    int Width() const { return m_bounds.width; }
    int Height() const { return m_bounds.height; }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    virtual void SetBounds(const Bounds& bounds);

    // The form the control is placed on (TForm::PlaceControl()), if any.
    TForm* Parent() const { return m_parent; }

    // Creates the peer on the form's window, stacks it directly below `above` (on top of all
    // when null), then sends it the whole state, the bounds last. Called by the form the control
    // is placed on.
    void CreatePeerOn(FormPeer& window, ControlPeer* above);

    // Whether the control is a native window of its own; those lie above painted controls.
    virtual bool IsWindowed() const { return false; }

    // Null until the control is placed on a form.
    ControlPeer* Peer() const { return m_peer.get(); }

protected:
    virtual std::unique_ptr<ControlPeer> CreatePeer(FormPeer& parent) = 0;
    // Sends the whole state but the bounds to a freshly created peer.
    virtual void InitializePeer() {}

    template <typename Peer>
    Peer* PeerAs() const { return static_cast<Peer*>(m_peer.get()); }

private:
    friend class TForm;

    Bounds m_bounds;
    TForm* m_parent = nullptr;
    std::unique_ptr<ControlPeer> m_peer;
};

} // namespace components
