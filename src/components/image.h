// A painted picture box. With AutoSize on it takes the size of a loaded picture, its top-left
// corner staying where it is; an empty picture leaves its size as it was.
#pragma once

#include "control.h"
#include "picture.h"

namespace components {

class TImage : public TControl {
public:
    TImage();

    TPicture* const Picture = &m_picture;

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    // What a screen reader calls the picture: given once one is shown, and told only while the
    // box shows a picture, so that an emptied box is not read out under an old name.
    void SetAccessibleName(const std::string& name);

protected:
    std::unique_ptr<ControlPeer> CreatePeer(FormPeer& parent) override;
    void InitializePeer() override;

private:
    void PictureChanged();
    void SendPicture();
    // The name a screen reader is told: none while the box shows no picture.
    std::string ShownName() const;

    TPicture m_picture;
    bool m_autoSize = false;
    std::string m_accessibleName;
};

} // namespace components
