/*
 * Keeps the label as large as its peer measures the caption in the font. The setters store a
 * value, pass it to the peer if there is one and end in AdjustSize(), which does nothing without a
 * peer; InitializePeer() catches up on that.
 */
#include "label.h"

#include <utility>

namespace components {

void TLabel::SetCaption(std::string caption)
{
    m_caption = std::move(caption);
    if (auto* peer = PeerAs<LabelPeer>())
        peer->SetCaption(m_caption);
    AdjustSize();
}

void TLabel::SetFont(const TFont& font)
{
    m_font = font;
    m_parentFont = false;
    if (auto* peer = PeerAs<LabelPeer>())
        peer->SetFont(m_font);
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    AdjustSize();
}

void TLabel::SetBounds(const Bounds& bounds)
{
    // With AutoSize on and a peer present, the position given here stays, but AdjustSize()
    // replaces the width and height at once.
    TControl::SetBounds(bounds);
    AdjustSize();
}

std::optional<Bounds> TLabel::AutoSizedBounds() const
{
    const auto* peer = PeerAs<LabelPeer>();
    if (!m_autoSize || !peer)
        return std::nullopt;
    const Size natural = peer->NaturalSize();
    const Bounds& current = BoundsRect();
    if (natural.width == current.width && natural.height == current.height)
        return std::nullopt;
    return Bounds{current.left, current.top, natural.width, natural.height};
}

void TLabel::AdjustSize()
{
    // The base version is called because TLabel::SetBounds() would come back here.
    if (const auto bounds = AutoSizedBounds())
        TControl::SetBounds(*bounds);
}

std::unique_ptr<ControlPeer> TLabel::CreatePeer(FormPeer& parent)
{
    return parent.CreateLabel();
}

void TLabel::InitializePeer()
{
    auto* peer = PeerAs<LabelPeer>();
    peer->SetFont(m_font);
    peer->SetCaption(m_caption);
    // Measured last, once the peer has both font and caption.
    AdjustSize();
}

} // namespace components
