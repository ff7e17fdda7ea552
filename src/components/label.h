// A painted line of text. With AutoSize on (the default) it takes the size of its caption in
// its font, its top-left corner staying where it is.
#pragma once

#include "control.h"

#include <optional>
#include <string>

namespace components {

using TFont = FontSpec;

class TLabel : public TControl {
public:
    TLabel() : TControl("TLabel") {}

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);

    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont) { m_parentFont = parentFont; }
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool parentColor) { m_parentColor = parentColor; }

    void SetBounds(const Bounds& bounds) override;

protected:
    std::unique_ptr<ControlPeer> CreatePeer(FormPeer& parent) override;
    void InitializePeer() override;

private:
    // The bounds AutoSize gives the label in its peer's font, where they differ from its own.
    std::optional<Bounds> AutoSizedBounds() const;
    void AdjustSize();

    std::string m_caption;
    TFont m_font;
    bool m_autoSize = true;
    bool m_parentFont = true;
    bool m_parentColor = true;
};

} // namespace components
