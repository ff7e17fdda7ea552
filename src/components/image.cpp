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
    if (Peer())
        SendPicture();
}

void TImage::SetAccessibleName(const std::string& name)
{
    m_accessibleName = name;
    if (auto* peer = PeerAs<ImagePeer>())
        peer->SetAccessibleName(ShownName());
}

std::string TImage::ShownName() const
{
    return m_picture.IsEmpty() ? std::string() : m_accessibleName;
}

void TImage::SendPicture()
{
    auto* peer = PeerAs<ImagePeer>();
    peer->SetBitmap(m_picture.IsEmpty() ? nullptr : &m_picture.Graphic()->Decoded());
    peer->SetAccessibleName(ShownName());
}

std::unique_ptr<ControlPeer> TImage::CreatePeer(FormPeer& parent)
{
    return parent.CreateImage();
}

void TImage::InitializePeer()
{
    SendPicture();
}

} // namespace components
