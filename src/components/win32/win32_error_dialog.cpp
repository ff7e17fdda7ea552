// The error report's dialog: the error symbol, the text, OK (the default) and Abort. Built from
// plain controls rather than a task dialog, so that Escape and the close box answer OK wherever
// it runs, Wine included. A screen reader reads it as an alert: the symbol, the text and the
// two buttons in it.
#include "win32_peers.h"
#include "components/os/win32_text.h"

#include <oleacc.h>

#include <algorithm>
#include <vector>

namespace components {

namespace {

// Handed to the dialog procedure by address. It lives in ShowErrorDialog(), which does not return
// before the dialog has closed.
struct DialogContent {
    std::wstring text;
    HFONT font;
};

constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 88;
constexpr int ButtonHeight = 26;

// Creates a control of zero size at the origin; Build() moves it once the text is measured. The id
// travels in the menu parameter, as Windows expects for child windows.
HWND AddControl(HWND dialog, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id, HFONT font)
{
    HWND control = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // The template names no font, so without this message the control would draw in the system
    // font and the text would not match its measured size.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Lays the controls out in pixels around the text's measured size and centres the dialog on
// its owner.
void Build(HWND dialog, const DialogContent& content)
{
    HWND icon = AddControl(dialog, L"STATIC", nullptr, SS_ICON, -1, content.font);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
    HWND text = AddControl(dialog, L"STATIC", content.text.c_str(), SS_LEFT | SS_NOPREFIX, -1, content.font);
    HWND ok = AddControl(dialog, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, content.font);
    HWND abort = AddControl(dialog, L"BUTTON", L"Abort", BS_PUSHBUTTON | WS_TABSTOP, IDABORT, content.font);
    MakeAccessible(dialog, ROLE_SYSTEM_ALERT, AccessibleNaming::OwnText);
    MakeAccessible(icon, ROLE_SYSTEM_GRAPHIC, AccessibleNaming::Given);
    SetAccessibleName(icon, Widen(ErrorSymbolName));
    MakeAccessible(text, ROLE_SYSTEM_STATICTEXT, AccessibleNaming::OwnText);
    for (HWND button : {ok, abort})
        MakeAccessible(button, ROLE_SYSTEM_PUSHBUTTON, AccessibleNaming::OwnMnemonicText);

    HDC dc = GetDC(dialog);
    HGDIOBJ previous = SelectObject(dc, content.font);
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, content.text.c_str(), static_cast<int>(content.text.size()), &measured, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);

    const int textLeft = Margin + IconSize + Margin;
    const int textHeight = std::max<int>(measured.bottom, IconSize);
    const int clientWidth = std::max<int>(textLeft + measured.right + Margin, Margin + 2 * ButtonWidth + 8 + Margin);
    const int buttonTop = Margin + textHeight + Margin;
    const int clientHeight = buttonTop + ButtonHeight + Margin;
    MoveWindow(icon, Margin, Margin, IconSize, IconSize, FALSE);
    MoveWindow(text, textLeft, Margin, measured.right, measured.bottom, FALSE);
    MoveWindow(abort, clientWidth - Margin - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight, FALSE);
    MoveWindow(ok, clientWidth - Margin - 2 * ButtonWidth - 8, buttonTop, ButtonWidth, ButtonHeight, FALSE);

    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT area{};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (!owner || !GetWindowRect(owner, &area))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height, SWP_NOZORDER);
    SetFocus(ok);
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        Build(dialog, *reinterpret_cast<const DialogContent*>(lParam));
        MessageBeep(MB_ICONERROR);
        return FALSE; // the focus is set
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL: // Escape and the close box
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDABORT:
            EndDialog(dialog, IDABORT);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// An empty dialog template with a caption; the controls come in WM_INITDIALOG.
std::vector<WORD> Template(const std::wstring& caption)
{
    // The structure takes 18 bytes, so 9 words. All fields start at zero, including the count of
    // controls. `header` points into the vector, so it must not be used after the first
    // push_back(), which may move the words.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
    header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    header->dwExtendedStyle = WS_EX_DLGMODALFRAME;
    // A provisional size in dialog units; Build() replaces it before the dialog is shown.
    header->cx = 200;
    header->cy = 60;
    words.push_back(0); // no menu
    words.push_back(0); // the standard dialog class
    words.insert(words.end(), caption.begin(), caption.end());
    words.push_back(0);
    return words;
}

} // namespace

DialogAnswer Win32Backend::ShowErrorDialog(const std::string& caption, const std::string& text)
{
    const std::vector<WORD> dialog = Template(Widen(caption));
    const DialogContent content{Widen(text), m_messageFont};
    // The active window becomes the owner and is disabled while the dialog runs its own message
    // loop.
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialog.data()),
                                                   GetActiveWindow(), DialogProcedure, reinterpret_cast<LPARAM>(&content));
    // Everything but IDABORT counts as OK, including the 0 or -1 returned when the dialog could
    // not be created.
    return answer == IDABORT ? DialogAnswer::Abort : DialogAnswer::Ok;
}

} // namespace components
