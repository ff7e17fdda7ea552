// TLabel as a QLabel showing plain text on one line. Character set and draft quality have no
// counterpart in Qt's font matching and are left out.
#include "qt_peers.h"

#include <QApplication>
#include <QLabel>

namespace components {

namespace {

QFont ToQtFont(const FontSpec& spec, const QFont& base)
{
    QFont font = base;
    if (spec.name != "default")
        font.setFamilies({ToQt(spec.name)});
    if (spec.height != 0)
        font.setPixelSize(spec.height < 0 ? -spec.height : spec.height);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    if (spec.pitch == FontPitch::Fixed)
        font.setFixedPitch(true);
    switch (spec.quality) {
    case FontQuality::NonAntialiased:
        font.setStyleStrategy(QFont::NoAntialias);
        break;
    case FontQuality::Antialiased:
    case FontQuality::ClearType:
        font.setStyleStrategy(QFont::PreferAntialias);
        break;
    default:
        break;
    }
    return font;
}

class QtLabelPeer final : public QLabel, public LabelPeer {
public:
    explicit QtLabelPeer(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        show();
    }

    void SetBounds(const Bounds& bounds) override { setGeometry(bounds.left, bounds.top, bounds.width, bounds.height); }
    void SetCaption(const std::string& caption) override { setText(ToQt(caption)); }
    void SetFont(const FontSpec& spec) override { setFont(ToQtFont(spec, QApplication::font())); }
    Size NaturalSize() const override
    {
        const QSize size = sizeHint();
        return {size.width(), size.height()};
    }
};

} // namespace

std::unique_ptr<LabelPeer> CreateQtLabel(QWidget* parent)
{
    return std::make_unique<QtLabelPeer>(parent);
}

} // namespace components
