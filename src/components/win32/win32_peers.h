// Win32 peers of the components. Controls are child windows of the form; the backend owns the
// window classes, the icon and the fonts they share.
#pragma once

#include "components/backend.h"

#include <windows.h>

namespace components {

class Win32Backend;

std::unique_ptr<FormPeer> CreateWin32Form(Win32Backend& backend, EventSink& sink);
std::unique_ptr<MemoPeer> CreateWin32Memo(HWND parent, HFONT font);
std::unique_ptr<LabelPeer> CreateWin32Label(HWND parent, HFONT defaultFont);
std::unique_ptr<ImagePeer> CreateWin32Image(HWND parent);

// Registers a window class of ours once: an arrow cursor, the dialog background colour, and a
// window procedure that finds its peer with PeerOfWindow().
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure);

// The peer a window of ours was created for: CreateWindowExW's last argument, kept in the
// window's user data from WM_NCCREATE on. Null for the messages before that.
template <typename Peer>
Peer* PeerOfWindow(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Peer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Loads the DLL `name` from the system folder by its full path; null where it is missing. Loaded
// by name, a DLL of that name in the program's or the current folder could be taken instead.
HMODULE LoadFromSystemFolder(const wchar_t* name);

// The function `name` of `module` as type Function; null where either is missing.
template <typename Function>
Function FunctionOf(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// What a screen reader calls a window given a role with MakeAccessible().
enum class AccessibleNaming {
    OwnText,         // its text
    OwnMnemonicText, // its text without the "&" that marks a mnemonic
    ParentText,      // the text of the window it lies in
    Given,           // what SetAccessibleName() gave it last; none at first
};

// Gives a window, ours or a system control, the role (ROLE_SYSTEM_...) and the name that a
// screen reader reads for its client area, for the window's life (win32_accessible.cpp).
void MakeAccessible(HWND window, LONG role, AccessibleNaming naming);
// The name of a window given AccessibleNaming::Given; empty: none. A screen reader is told.
void SetAccessibleName(HWND window, const std::wstring& name);

// The answer to WM_GETOBJECT for `window`'s menu bar: 0 where the system has an object of its
// own for it (Windows), which DefWindowProc then gives; else one of ours.
LRESULT AnswerForMenuBar(HWND window, WPARAM wParam);

// Every peer's window answers to this, the form's too.
class Win32Peer {
public:
    virtual ~Win32Peer() = default;
    virtual HWND Handle() const = 0;
};

// What every control peer does with its child window: says which it is, moves it, and
// destroys it with the peer.
template <typename ControlInterface>
class Win32Control : public ControlInterface, public Win32Peer {
public:
    explicit Win32Control(HWND window) : m_window(window) {}
    ~Win32Control() override { DestroyWindow(m_window); }
    Win32Control(const Win32Control&) = delete;
    Win32Control& operator=(const Win32Control&) = delete;

    HWND Handle() const override { return m_window; }
    void SetBounds(const Bounds& b) override { MoveWindow(m_window, b.left, b.top, b.width, b.height, TRUE); }

protected:
    HWND m_window;
};

class Win32Backend final : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;

    std::string ExecutableTitle() const override;
    void SetApplicationIcon(std::span<const unsigned char> icoFile) override;
    std::unique_ptr<FormPeer> CreateForm(EventSink& sink) override;
    void RunLoop() override;
    void Quit() override;
    DialogAnswer ShowErrorDialog(const std::string& caption, const std::string& text) override;
    Bitmap DecodePng(std::span<const unsigned char> data) override;

    HICON Icon() const { return m_icon; }
    HICON SmallIcon() const { return m_smallIcon; }
    // The error dialog's font: the system's message font.
    HFONT MessageFont() const { return m_messageFont; }
    // The controls' default font: the message font's family at DefaultFontHeight.
    HFONT ControlFont() const { return m_controlFont; }

private:
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    HFONT m_messageFont = nullptr;
    HFONT m_controlFont = nullptr;
    bool m_comInitialized = false;
};

} // namespace components
