// TLabel as a STATIC control, which screen readers read; the font is made with every attribute
// the component holds and the system's font mapper substitutes a missing face.
#include "win32_peers.h"
#include "components/os/win32_text.h"

#include <oleacc.h>

#include <utility>

namespace components {

namespace {

// A value without a case of its own falls to DEFAULT_QUALITY, which leaves the choice to the
// system.
BYTE QualityOf(FontQuality quality)
{
    switch (quality) {
    case FontQuality::Draft: return DRAFT_QUALITY;
    case FontQuality::Proof: return PROOF_QUALITY;
    case FontQuality::NonAntialiased: return NONANTIALIASED_QUALITY;
    case FontQuality::Antialiased: return ANTIALIASED_QUALITY;
    case FontQuality::ClearType: return CLEARTYPE_QUALITY;
    default: return DEFAULT_QUALITY;
    }
}

// Yields only the pitch bits; SetFont() ORs the family bits into the same byte, as CreateFontW
// expects.
BYTE PitchOf(FontPitch pitch)
{
    switch (pitch) {
    case FontPitch::Fixed: return FIXED_PITCH;
    case FontPitch::Variable: return VARIABLE_PITCH;
    default: return DEFAULT_PITCH;
    }
}

// The label borrows m_defaultFont and owns m_ownFont, so only the latter may ever be deleted.
// SetCaption() and SetFont() change what NaturalSize() measures, but neither resizes the window.
class Win32LabelPeer final : public Win32Control<LabelPeer> {
public:
    Win32LabelPeer(HWND parent, HFONT defaultFont)
        : Win32Control(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFT | SS_NOPREFIX,
                                   0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr))
        , m_defaultFont(defaultFont)
    {
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_defaultFont), FALSE);
        MakeAccessible(m_window, ROLE_SYSTEM_STATICTEXT, AccessibleNaming::OwnText);
    }
    // The window, destroyed after this body, does not own the font and draws no more.
    ~Win32LabelPeer() override { DeleteObject(m_ownFont); }

    void SetCaption(const std::string& caption) override
    {
        m_caption = Widen(caption);
        SetWindowTextW(m_window, m_caption.c_str());
    }

    // A default FontSpec returns the label to the shared font. Otherwise a font is created, with
    // unset height and family taken from the defaults: a spec that is merely bold keeps the
    // default face at -DefaultFontHeight, where the minus sign asks for character height rather
    // than cell height.
    void SetFont(const FontSpec& wanted) override
    {
        HFONT font = m_defaultFont;
        if (wanted != FontSpec{}) {
            LOGFONTW base{};
            GetObjectW(m_defaultFont, sizeof base, &base);
            font = CreateFontW(wanted.height != 0 ? wanted.height : -DefaultFontHeight, 0, 0, 0,
                               wanted.bold ? FW_BOLD : FW_NORMAL, wanted.italic, FALSE, FALSE,
                               wanted.charSet == FontCharSet::Ansi ? ANSI_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               QualityOf(wanted.quality), PitchOf(wanted.pitch) | FF_DONTCARE,
                               wanted.family ? Widen(*wanted.family).c_str() : base.lfFaceName);
        }
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // The old font goes only after the control has been given the new one, since a STATIC
        // control keeps using the handle it was sent. The shared font is stored as null here,
        // which keeps it from being deleted later.
        DeleteObject(std::exchange(m_ownFont, font == m_defaultFont ? nullptr : font));
    }

    Size NaturalSize() const override
    {
        HDC dc = GetDC(m_window);
        // A fresh DC holds the system font, so the label's own must be selected or the size would
        // be that of another font.
        HGDIOBJ previous = SelectObject(dc, m_ownFont ? m_ownFont : m_defaultFont);
        Size size;
        // Empty text has no extent to calculate, so the font's line height stands in and the label
        // keeps one line.
        if (m_caption.empty()) {
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            size = {0, metrics.tmHeight};
        } else {
            // DT_CALCRECT draws nothing and extends the rectangle from 0,0, so right and bottom
            // are the width and height. DT_NOPREFIX matches the window's SS_NOPREFIX: "&Hin" is
            // measured as four characters.
            RECT area{0, 0, 0, 0};
            DrawTextW(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &area,
                      DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
            size = {area.right, area.bottom};
        }
        SelectObject(dc, previous);
        ReleaseDC(m_window, dc);
        return size;
    }

private:
    HFONT m_defaultFont;
    HFONT m_ownFont = nullptr;
    std::wstring m_caption;
};

} // namespace

std::unique_ptr<LabelPeer> CreateWin32Label(HWND parent, HFONT defaultFont)
{
    return std::make_unique<Win32LabelPeer>(parent, defaultFont);
}

} // namespace components
