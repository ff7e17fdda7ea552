/*
 * Keeps the box's size and its peer's bitmap in step with the loaded picture: a change of either
 * the picture or AutoSize passes through PictureChanged().
 */
#include "image.h"

namespace components {

TImage::TImage() : TControl("TImage")
{
    m_picture.OnChange = [this] { PictureChanged(); };
}

void TImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    PictureChanged();
}

void TImage::PictureChanged()
{
    if (m_autoSize && !m_picture.IsEmpty())
        SetBounds({Left(), Top(), m_picture.Width(), m_picture.Height()});
    // Before there is a peer the bitmap waits in m_picture until InitializePeer() hands it over.
    if (auto* peer = PeerAs<ImagePeer>())
        peer->SetBitmap(m_picture.IsEmpty() ? nullptr : &m_picture.Graphic()->Decoded());
}

std::unique_ptr<ControlPeer> TImage::CreatePeer(FormPeer& parent)
{
    return parent.CreateImage();
}

void TImage::InitializePeer()
{
    PeerAs<ImagePeer>()->SetBitmap(m_picture.IsEmpty() ? nullptr : &m_picture.Graphic()->Decoded());
}

} // namespace components
