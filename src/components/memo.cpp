/*
 * Holds the memo's text and copies each change to the peer when there is one. TMemoLines keeps no
 * text itself: it edits the whole text and stores it through TMemo::SetText().
 */
#include "memo.h"

#include <utility>

namespace components {

void TMemoLines::Clear()
{
    m_memo.SetText({});
}

void TMemoLines::Add(const std::string& entry)
{
    std::string text = m_memo.Text();
    const auto lastBreak = text.rfind('\n');
    const auto lastLineStart = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    // Adding x to "a\r\nb" finds the last line at index 3 and gives "a\r\nx\r\nb".
    text.insert(lastLineStart, entry + "\r\n");
    m_memo.SetText(std::move(text));
}

const std::string& TMemoLines::Text() const
{
    return m_memo.Text();
}

void TMemo::SetText(std::string text)
{
    m_text = std::move(text);
    if (auto* peer = PeerAs<MemoPeer>())
        peer->SetText(m_text);
}

void TMemo::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (auto* peer = PeerAs<MemoPeer>())
        peer->SetReadOnly(m_readOnly);
}

std::unique_ptr<ControlPeer> TMemo::CreatePeer(FormPeer& parent)
{
    return parent.CreateMemo();
}

void TMemo::InitializePeer()
{
    auto* peer = PeerAs<MemoPeer>();
    peer->SetReadOnly(m_readOnly);
    peer->SetText(m_text);
}

} // namespace components
