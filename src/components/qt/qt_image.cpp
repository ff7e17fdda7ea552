// TImage as a widget that paints the picture unscaled from its top-left corner, blended over
// the window's background. The QImage wraps the picture's pixels without copying them.
#include "qt_peers.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace components {

namespace {

class QtImagePeer final : public QtControlPeer<QWidget, ImagePeer> {
public:
    explicit QtImagePeer(QWidget* parent) : QtControlPeer(parent) {}

    void SetBitmap(const Bitmap* bitmap) override
    {
        if (bitmap) {
            m_image = QImage(reinterpret_cast<const uchar*>(bitmap->pixels), bitmap->width, bitmap->height,
                             bitmap->stride * 4, QImage::Format_ARGB32_Premultiplied);
        } else {
            m_image = QImage();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

} // namespace

std::unique_ptr<ImagePeer> CreateQtImage(QWidget* parent)
{
    return std::make_unique<QtImagePeer>(parent);
}

} // namespace components
