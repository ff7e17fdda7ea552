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

// Every peer's window answers to this, the form's too.
class Win32Peer {
public:
    virtual ~Win32Peer() = default;
    virtual HWND Handle() const = 0;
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
    HFONT MessageFont() const { return m_messageFont; }

private:
    HICON m_icon = nullptr;
    HFONT m_messageFont = nullptr;
    bool m_comInitialized = false;
};

} // namespace components
