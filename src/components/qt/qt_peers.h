// Qt peers of the components, created by QtFormPeer inside its client area.
#pragma once

#include "components/backend.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

namespace components {

// The peer of one kind of control: its widget on the form's client area, shown with it, and
// the bounds every control takes.
template <typename Widget, typename Peer>
class QtControlPeer : public Widget, public Peer {
public:
    explicit QtControlPeer(QWidget* parent) : Widget(parent) { this->show(); }

    void SetBounds(const Bounds& bounds) override
    {
        this->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    }
};

std::unique_ptr<FormPeer> CreateQtForm(EventSink& sink);
std::unique_ptr<MemoPeer> CreateQtMemo(QWidget* parent);
std::unique_ptr<LabelPeer> CreateQtLabel(QWidget* parent);
std::unique_ptr<ImagePeer> CreateQtImage(QWidget* parent);

// The controls' default font: the desktop's own family at a character height of 11 logical
// pixels (backend.h, "Fonts").
QFont DefaultControlFont();

// Our text is UTF-8 with CR LF line breaks; Qt's is UTF-16 with LF.
inline QString ToQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace components
