// TLabel as a QLabel showing plain text on one line. Character set and draft quality have no
// counterpart in Qt's font matching and are left out.
#include "qt_peers.h"

#include <QLabel>

namespace components {

namespace {

QFont ToQtFont(const FontSpec& wanted, const QFont& base)
{
    QFont font = base;
    if (wanted.family)
        font.setFamilies({ToQt(*wanted.family)});
    if (wanted.height != 0)
        font.setPixelSize(wanted.height < 0 ? -wanted.height : wanted.height);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    if (wanted.pitch == FontPitch::Fixed)
        font.setFixedPitch(true);
    switch (wanted.quality) {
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

class QtLabelPeer final : public QtControlPeer<QLabel, LabelPeer> {
public:
    explicit QtLabelPeer(QWidget* parent) : QtControlPeer(parent)
    {
        setFont(DefaultControlFont());
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    void SetCaption(const std::string& caption) override { setText(ToQt(caption)); }
    void SetFont(const FontSpec& wanted) override { setFont(ToQtFont(wanted, DefaultControlFont())); }
    Size NaturalSize() const override
    {
        // Qt's hint gives an empty label some width of its own.
        const QSize size = sizeHint();
        return {text().isEmpty() ? 0 : size.width(), size.height()};
    }
};

} // namespace

std::unique_ptr<LabelPeer> CreateQtLabel(QWidget* parent)
{
    return std::make_unique<QtLabelPeer>(parent);
}

} // namespace components
