// The window tests' probe for the Win32 backend: reads the form's windows through the Win32
// API, as another program could. Also the checks only Win32 can make.
#include "components/application.h"
#include "components/os/win32_text.h"
#include "components/win32/win32_peers.h"
#include "loaded_form.h"
#include "main_window/main_window.h"
#include "read_out.h"
#include "window_probe.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <utility>

#include <algorithm>
#include <functional>
#include <map>

namespace testing_support {

namespace {

// The buffer has one place more than the reported length, for the terminating null; the second
// resize cuts it to what was really copied. For "Mars", length 4 gives 5 places, GetWindowTextW
// returns 4, and the null is dropped.
std::string TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return components::Narrow(text);
}

std::string ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return components::Narrow(name);
}

ReadOut ReadOutOf(HWND window)
{
    // The binding holds its own copy of the pair, so both strings can be moved out of it.
    auto [role, name] = ReadClientArea(window);
    return {std::move(role), std::move(name)};
}

// Text as Windows draws it with prefix processing, in menus and in static controls without
// SS_NOPREFIX: each "&" is hidden and underlines the character after it, "&&" shows one "&".
std::string WithoutPrefixMarks(const std::string& text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the mark and then appending whatever follows handles both cases: "&File" gives
        // "File", and "A&&B" gives "A&B", as the second "&" is copied and not looked at again. A
        // lone "&" at the very end has nothing after it and is kept.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// A menu entry's caption as the user reads it.
std::string MenuText(HMENU menu, int position)
{
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return WithoutPrefixMarks(components::Narrow(text));
}

// The form's child windows from the top of the stacking order down.
std::vector<HWND> ChildrenTopDown(HWND window)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

RECT ClientRectOf(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // GetWindowRect answers in screen coordinates. The RECT is passed as two POINTs, its corners,
    // to bring both into the parent's client coordinates, which is what ControlAt() and
    // StackingTopDown() work in.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

LOGFONTW FontOf(HWND control)
{
    // A control that was never given a font answers WM_GETFONT with null; the structure then stays
    // zeroed, and callers see a height of 0.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// The height of a line of text in the control's font.
int LineHeightOf(HWND control)
{
    HDC dc = GetDC(control);
    // A fresh DC carries the system's default font, so the control's own must be selected before
    // measuring. The previous one goes back before the DC is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
}

// Runs the inspection on the error dialog once it is open: a hook sees the dialog activated
// and starts a timer on it, which its own loop then serves. A callback of the Win32 API: on
// 32-bit Windows each must use the stdcall convention, which a lambda does not.
std::function<void(HWND)> DialogInspection;
// Not null only while the hook is installed and the dialog has not been seen: WatchForDialog
// clears it, and AnswerDialogWithEscape removes a hook that is still there afterwards.
HHOOK DialogHook = nullptr;

void CALLBACK InspectDialog(HWND dialog, UINT, UINT_PTR timer, DWORD)
{
    // A window timer keeps firing until it is killed, so this comes first: the inspection runs
    // once, even if it takes longer than the interval.
    KillTimer(dialog, timer);
    DialogInspection(dialog);
}

LRESULT CALLBACK WatchForDialog(int code, WPARAM wParam, LPARAM lParam)
{
    // This code arrives while the window is only about to be activated, with its handle in wParam.
    // Windows with another caption are let through and the hook stays in place for the next one.
    if (code == HCBT_ACTIVATE) {
        const auto dialog = reinterpret_cast<HWND>(wParam);
        if (TextOf(dialog) == components::Application->Title()) {
            UnhookWindowsHookEx(DialogHook);
            DialogHook = nullptr;
            // The delay lets the dialog finish opening and set its focus, which the inspection
            // reads, before InspectDialog runs from the dialog's message loop.
            SetTimer(dialog, 1, 100, InspectDialog);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK CollectChild(HWND child, LPARAM children)
{
    // The LPARAM is the address of the caller's vector, which has to live until the enumeration
    // returns; TRUE asks for the next window.
    reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
    return TRUE;
}

// Shows the form, which creates its window, and returns that window.
HWND ShownWindow(components::TForm& form)
{
    // Show() has to come first, since the handle is read from the peer right after it. A peer of
    // another backend makes the reference cast throw std::bad_cast.
    form.Show();
    return dynamic_cast<components::Win32Peer&>(*form.Peer()).Handle();
}

// Answers each question by asking the live window again, so nothing is cached between calls. It
// keeps just the handle, which it does not destroy: the form must outlive the probe.
class Win32WindowProbe final : public WindowProbe {
public:
    explicit Win32WindowProbe(components::TForm& form) : m_window(ShownWindow(form)) {}

    std::string Title() override { return TextOf(m_window); }
    std::pair<int, int> FramePosition() override
    {
        RECT frame{};
        GetWindowRect(m_window, &frame);
        return {frame.left, frame.top};
    }
    components::Size ClientSize() override
    {
        RECT client{};
        GetClientRect(m_window, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        return {client.right, client.bottom};
    }
    bool ShownNormally() override { return IsWindowVisible(m_window) && !IsZoomed(m_window) && !IsIconic(m_window); }
    // Both icons, each drawn at the size the system shows it at: the big one for Alt+Tab, the
    // small one for the title bar.
    bool HasIcon() override
    {
        return IconIsOfSize(ICON_BIG, GetSystemMetrics(SM_CXICON))
            && IconIsOfSize(ICON_SMALL, GetSystemMetrics(SM_CXSMICON));
    }

    std::vector<std::string> MenuCaptions(int barEntry) override
    {
        // A negative barEntry means the bar itself. An entry that opens no menu has a null
        // submenu, which gives an empty list.
        HMENU menu = barEntry < 0 ? GetMenu(m_window) : GetSubMenu(GetMenu(m_window), barEntry);
        std::vector<std::string> captions;
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
            captions.push_back(MenuText(menu, i));
        return captions;
    }

    bool AnyEntryHasShortcutCheckOrImage() override
    {
        HMENU bar = GetMenu(m_window);
        // Round -1 looks at the bar's own entries, the later ones at each entry's menu. Without a
        // menu bar the count is -1 as well, so the loop does not start and the answer is false.
        for (int top = -1; top < GetMenuItemCount(bar); ++top) {
            HMENU menu = top < 0 ? bar : GetSubMenu(bar, top);
            for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                MENUITEMINFOW info{};
                // GetMenuItemInfoW needs the structure's size set beforehand, and fills only the
                // fields that fMask asks for.
                info.cbSize = sizeof info;
                info.fMask = MIIM_STATE | MIIM_BITMAP;
                GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
                const std::string text = MenuText(menu, i);
                if ((info.fState & MFS_CHECKED) || info.hbmpItem || text.find_first_of("&\t") != std::string::npos)
                    return true;
            }
        }
        return false;
    }

    std::optional<ControlView> ControlAt(int left, int top) override
    {
        // The match is exact, on the control's top left corner; where several controls share it,
        // the topmost is taken.
        HWND control = Control(left, top);
        if (!control)
            return std::nullopt;
        ControlView view;
        const RECT rect = ClientRectOf(control);
        view.bounds = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        view.text = TextOf(control);
        const std::string kind = ClassOf(control);
        const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
        if (kind == "Edit") {
            view.kind = "memo";
            if (style & ES_READONLY)
                view.traits.insert("read-only");
            if (IsWindowEnabled(control))
                view.traits.insert("selectable");
            // A multiline edit control wraps its lines unless it may scroll sideways, so both
            // styles decide.
            if ((style & ES_MULTILINE) && !(style & ES_AUTOHSCROLL))
                view.traits.insert("wraps words");
            if (!(style & (WS_VSCROLL | WS_HSCROLL)))
                view.traits.insert("no scroll bars");
            if (GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
                view.traits.insert("border");
            const LOGFONTW font = FontOf(control);
            // A negative lfHeight is the height of the characters, a positive one that of the
            // whole line cell. Just the former is reported, without its sign: -13 becomes "font
            // height 13".
            if (font.lfHeight < 0)
                view.traits.insert("font height " + std::to_string(-font.lfHeight));
            // Lines scrolled out at the top count as lines below the view.
            const auto lines = SendMessageW(control, EM_GETLINECOUNT, 0, 0) + SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0);
            RECT format{};
            SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
            // Both heights are measured from the top of the client area, so they can be compared.
            // With a formatting rectangle from 2 to 102 and 10 lines of 13 pixels, the text
            // reaches 132 and the view ends at 102.
            view.textHeight = format.top + static_cast<int>(lines) * LineHeightOf(control);
            view.viewHeight = format.bottom;
        } else if (kind == "Static") {
            view.kind = "label";
            if (!(style & SS_NOPREFIX))
                view.text = WithoutPrefixMarks(view.text);
            const LOGFONTW font = FontOf(control);
            if (font.lfWeight >= FW_BOLD)
                view.traits.insert("bold");
            view.traits.insert("font " + components::Narrow(font.lfFaceName));
            if (font.lfHeight < 0)
                view.traits.insert("font height " + std::to_string(-font.lfHeight));
        } else {
            // Any window class other than the two above counts as an image, and its window text is
            // left out of the view.
            view.kind = "image";
            view.text.clear();
        }
        view.readOut = ReadOutOf(control);
        return view;
    }

    std::vector<std::pair<int, int>> StackingTopDown() override
    {
        std::vector<std::pair<int, int>> corners;
        for (HWND child : ChildrenTopDown(m_window)) {
            const RECT rect = ClientRectOf(child);
            corners.emplace_back(rect.left, rect.top);
        }
        return corners;
    }

    // What choosing the menu entry sends to the window.
    // Copied from the window's client area once every window in it has painted.
    std::vector<std::uint32_t> ClientPixels(const components::Bounds& area) override
    {
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HDC client = GetDC(m_window);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = area.width;
        info.bmiHeader.biHeight = -area.height; // rows from the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP copy = CreateDIBSection(client, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(client);
        HGDIOBJ previous = SelectObject(memory, copy);
        BitBlt(memory, 0, 0, area.width, area.height, client, area.left, area.top, SRCCOPY);
        // GDI may batch its calls, so the copy must be forced through before the bitmap's memory
        // is read directly.
        GdiFlush();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.width) * area.height);
        if (bits) {
            const auto* copied = static_cast<const std::uint32_t*>(bits);
            // The top byte of a 32-bit BI_RGB pixel carries no alpha, so it is set to opaque:
            // 0x00102030 becomes 0xFF102030. Rows of 4-byte pixels have no padding, so one running
            // index covers the whole area.
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = 0xFF000000u | copied[i];
        }
        // A bitmap cannot be deleted while it is selected into a DC, hence the order: deselect,
        // delete the DC, then the bitmap.
        SelectObject(memory, previous);
        DeleteDC(memory);
        DeleteObject(copy);
        ReleaseDC(m_window, client);
        return pixels;
    }

    // Sent, not posted, so the call returns after the window has handled the request.
    void RequestClose() override { SendMessageW(m_window, WM_SYSCOMMAND, SC_CLOSE, 0); }

    void Choose(int barEntry, int command) override
    {
        // `command` is a position in the submenu, while WM_COMMAND carries the entry's identifier,
        // so it is looked up first. The zero high word marks the message as coming from a menu.
        const UINT id = GetMenuItemID(GetSubMenu(GetMenu(m_window), barEntry), command);
        SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }

private:
    bool IconIsOfSize(WPARAM which, int size)
    {
        // The icon stays the window's and is not destroyed here, but GetIconInfo makes new bitmaps
        // for the caller, which must be deleted. A monochrome icon has no colour bitmap and counts
        // as the wrong size.
        const auto icon = reinterpret_cast<HICON>(SendMessageW(m_window, WM_GETICON, which, 0));
        ICONINFO info{};
        if (!icon || !GetIconInfo(icon, &info))
            return false;
        BITMAP colour{};
        const bool sized = info.hbmColor && GetObjectW(info.hbmColor, sizeof colour, &colour)
            && colour.bmWidth == size && colour.bmHeight == size;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        return sized;
    }

    HWND Control(int left, int top)
    {
        for (HWND child : ChildrenTopDown(m_window)) {
            const RECT rect = ClientRectOf(child);
            if (rect.left == left && rect.top == top)
                return child;
        }
        return nullptr;
    }

    HWND m_window;
};

// The label's font keeps what only Win32 carries: the character set, the quality and the pitch.
TEST(Win32Label, FontKeepsCharsetQualityAndPitch)
{
    TForm1 form;
    testing_support::Load(form);
    HWND window = ShownWindow(form);
    HWND name = nullptr;
    for (HWND child : ChildrenTopDown(window)) {
        if (ClientRectOf(child).left == 80 && ClientRectOf(child).top == 207)
            name = child;
    }
    ASSERT_NE(name, nullptr);
    const LOGFONTW font = FontOf(name);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font.lfQuality, DRAFT_QUALITY);
    // The two lowest bits hold the pitch and the higher ones the font family: 0x22, a
    // variable-pitch sans serif, gives 2 here.
    EXPECT_EQ(font.lfPitchAndFamily & 3, VARIABLE_PITCH);
}

} // namespace

// The decoded picture's pixels are in memory.
components::Bitmap DecodedPixels(const components::TGraphic& graphic)
{
    return graphic.Decoded();
}

std::unique_ptr<WindowProbe> ProbeWindow(components::TForm& form)
{
    return std::make_unique<Win32WindowProbe>(form);
}

// `opening` is expected to block in the dialog's own loop. Meanwhile the hook finds the dialog,
// the timer runs the inspection, and the posted Escape closes it, so that `opening` returns. The
// result is empty if no window with the application's title was activated.
std::optional<DialogView> AnswerDialogWithEscape(const std::function<void()>& opening)
{
    std::optional<DialogView> seen;
    DialogInspection = [&seen](HWND dialog) {
        DialogView view;
        view.caption = TextOf(dialog);
        view.readOut = ReadOutOf(dialog);
        std::vector<HWND> children;
        EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
        for (HWND child : children) {
            view.partsReadOut.push_back(ReadOutOf(child));
            const std::string kind = ClassOf(child);
            const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
            if (kind == "Button") {
                view.buttons.push_back(TextOf(child));
                // The low four bits of a button's style are its type. The focus is checked too, so
                // a default button without it is not reported.
                if ((style & 0xF) == BS_DEFPUSHBUTTON && GetFocus() == child)
                    view.defaultButton = TextOf(child);
            } else if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
                view.errorSymbol = SendMessageW(child, STM_GETICON, 0, 0) != 0;
            } else if (kind == "Static" && view.text.empty()) {
                view.text = TextOf(child);
            }
        }
        // Sorting makes the result independent of the order in which the dialog's children are
        // enumerated.
        std::sort(view.buttons.begin(), view.buttons.end());
        std::sort(view.partsReadOut.begin(), view.partsReadOut.end());
        seen = view;
        // Posted, so that the dialog's loop takes the key from the queue and treats it as a
        // cancel, after this inspection has returned.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    // The hook covers this thread alone and must be in place before the dialog opens.
    DialogHook = SetWindowsHookExW(WH_CBT, WatchForDialog, nullptr, GetCurrentThreadId());
    opening();
    if (DialogHook) {
        UnhookWindowsHookEx(DialogHook);
        DialogHook = nullptr;
    }
    return seen;
}

namespace {

// The steps waiting for the loop, each behind a thread timer of its own, which the loop's
// DispatchMessage() hands to RunPostedStep.
std::map<UINT_PTR, std::function<void()>> PostedSteps;

// As noexcept, a step that throws ends the program instead of unwinding through the system's
// dispatching code.
void CALLBACK RunPostedStep(HWND, UINT, UINT_PTR timer, DWORD) noexcept
{
    KillTimer(nullptr, timer);
    // The step leaves the map before it runs, so it may post further steps, even under the same
    // timer identifier. A timer with no entry is ignored.
    const auto step = PostedSteps.extract(timer);
    if (!step.empty())
        step.mapped()();
}

} // namespace

void PostToLoop(std::function<void()> step)
{
    // Without a window, SetTimer picks a new identifier and returns it, which becomes the key. The
    // callback needs the loop to dispatch it, so it cannot run before the step is stored.
    PostedSteps[SetTimer(nullptr, 0, 0, RunPostedStep)] = std::move(step);
}

} // namespace testing_support
