// TImage as a widget that paints the picture unscaled from its top-left corner, blended over
// the window's background. The QImage wraps the picture's pixels without copying them. A screen
// reader reads it as a graphic with the name it is given.
#include "qt_peers.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace components {

namespace {

class QtImagePeer final : public QtControlPeer<QWidget, ImagePeer> {
public:
    explicit QtImagePeer(QWidget* parent) : QtControlPeer(parent)
    {
        static const bool installed = (QAccessible::installFactory(&AccessibleOf), true);
        (void)installed;
    }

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

    void SetAccessibleName(const std::string& name) override { setAccessibleName(ToQt(name)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    // A plain widget is read as a filler; the picture box as a graphic.
    static QAccessibleInterface* AccessibleOf(const QString&, QObject* object)
    {
        auto* image = dynamic_cast<QtImagePeer*>(object);
        return image ? new QAccessibleWidget(image, QAccessible::Graphic) : nullptr;
    }

    QImage m_image;
};

} // namespace

std::unique_ptr<ImagePeer> CreateQtImage(QWidget* parent)
{
    return std::make_unique<QtImagePeer>(parent);
}

} // namespace components
