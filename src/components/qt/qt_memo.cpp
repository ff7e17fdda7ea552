// TMemo as a QPlainTextEdit: word-wrapped at its width, no scroll bars; read-only still lets
// the text be selected with mouse and keyboard. A screen reader reads it named after its
// window's title.
#include "qt_peers.h"

#include <QPlainTextEdit>

namespace components {

namespace {

class QtMemoPeer final : public QtControlPeer<QPlainTextEdit, MemoPeer> {
public:
    explicit QtMemoPeer(QWidget* parent) : QtControlPeer(parent)
    {
        setFont(DefaultControlFont());
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WordWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        QWidget* form = parent->window();
        setAccessibleName(form->windowTitle());
        connect(form, &QWidget::windowTitleChanged, this, &QWidget::setAccessibleName);
    }
    void SetText(const std::string& text) override { setPlainText(ToQt(text)); }

    void SetReadOnly(bool readOnly) override
    {
        setReadOnly(readOnly);
        if (readOnly)
            setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
};

} // namespace

std::unique_ptr<MemoPeer> CreateQtMemo(QWidget* parent)
{
    return std::make_unique<QtMemoPeer>(parent);
}

} // namespace components
