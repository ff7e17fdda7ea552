// TMemo as a multi-line EDIT control: no scroll bars, so it wraps words at its width; a client
// edge as its single border. Read-only keeps the text selectable. No static control lies before
// it to name it, so it is named after the form's caption.
#include "win32_peers.h"
#include "components/os/win32_text.h"

#include <oleacc.h>

namespace components {

namespace {

class Win32MemoPeer final : public Win32Control<MemoPeer> {
public:
    Win32MemoPeer(HWND parent, HFONT font)
        : Win32Control(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | ES_MULTILINE | ES_LEFT,
                                   0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr))
    {
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        MakeAccessible(m_window, ROLE_SYSTEM_TEXT, AccessibleNaming::ParentText);
    }
    void SetText(const std::string& text) override { SetWindowTextW(m_window, Widen(text).c_str()); }
    void SetReadOnly(bool readOnly) override { SendMessageW(m_window, EM_SETREADONLY, readOnly, 0); }
};

} // namespace

std::unique_ptr<MemoPeer> CreateWin32Memo(HWND parent, HFONT font)
{
    return std::make_unique<Win32MemoPeer>(parent, font);
}

} // namespace components
