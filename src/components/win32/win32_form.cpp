// A form as a top-level window with a native menu bar; the controls are child windows placed
// in its client area.
#include "win32_peers.h"
#include "components/os/win32_text.h"

#include <oleacc.h>

#include <cstddef>
#include <vector>

namespace components {

namespace {

const wchar_t FormClass[] = L"OrbiterraForm";
constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr UINT FirstCommand = 1000;

class Win32FormPeer final : public FormPeer, public Win32Peer {
public:
    Win32FormPeer(Win32Backend& backend, EventSink& sink) : m_backend(backend), m_sink(sink)
    {
        RegisterWindowClass(FormClass, &Win32FormPeer::WindowProcedure);
        m_window = CreateWindowExW(0, FormClass, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        if (HICON icon = backend.Icon())
            SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        if (HICON icon = backend.SmallIcon())
            SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }

    ~Win32FormPeer() override { DestroyWindow(m_window); }

    void SetCaption(const std::string& caption) override { SetWindowTextW(m_window, Widen(caption).c_str()); }

    void SetPosition(int left, int top) override
    {
        SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void SetClientSize(int width, int height) override
    {
        m_clientWidth = width;
        m_clientHeight = height;
        ApplyClientSize();
    }

    void SetMenu(const std::vector<MenuEntry>& entries) override
    {
        HMENU old = GetMenu(m_window);
        m_commands.clear();
        HMENU bar = entries.empty() ? nullptr : CreateMenu();
        std::vector<HMENU> menus(entries.size(), nullptr);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const MenuEntry& entry = entries[i];
            HMENU container = entry.parent < 0 ? bar : menus[static_cast<std::size_t>(entry.parent)];
            const std::wstring caption = Widen(entry.caption);
            if (entry.opensMenu) {
                menus[i] = CreatePopupMenu();
                AppendMenuW(container, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menus[i]), caption.c_str());
                continue;
            }
            AppendMenuW(container, MF_STRING, FirstCommand + m_commands.size(), caption.c_str());
            m_commands.push_back(entry.item);
        }
        ::SetMenu(m_window, bar);
        if (old)
            DestroyMenu(old);
        ApplyClientSize();
    }

    void Show() override
    {
        ShowWindow(m_window, SW_SHOWNORMAL);
        UpdateWindow(m_window);
    }

    void Hide() override { ShowWindow(m_window, SW_HIDE); }

    std::unique_ptr<MemoPeer> CreateMemo() override { return CreateWin32Memo(m_window, m_backend.ControlFont()); }
    std::unique_ptr<LabelPeer> CreateLabel() override { return CreateWin32Label(m_window, m_backend.ControlFont()); }
    std::unique_ptr<ImagePeer> CreateImage() override { return CreateWin32Image(m_window); }

    void StackControl(ControlPeer& control, ControlPeer* above) override
    {
        // SetWindowPos puts a window directly below the one it is given.
        const HWND after = above ? dynamic_cast<Win32Peer&>(*above).Handle() : HWND_TOP;
        SetWindowPos(dynamic_cast<Win32Peer&>(control).Handle(), after, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    HWND Handle() const override { return m_window; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        if (auto* peer = PeerOfWindow<Win32FormPeer>(window, message, lParam)) {
            switch (message) {
            case WM_COMMAND:
                if (HIWORD(wParam) == 0 && lParam == 0 && LOWORD(wParam) >= FirstCommand
                    && LOWORD(wParam) - FirstCommand < peer->m_commands.size()) {
                    peer->m_sink.MenuItemChosen(*peer->m_commands[LOWORD(wParam) - FirstCommand]);
                    return 0;
                }
                break;
            case WM_CTLCOLORSTATIC: {
                // A read-only EDIT asks for the colour of static text; a text box keeps the
                // colours of one, the system's (white and black, or a contrast theme's).
                wchar_t className[8] = {};
                GetClassNameW(reinterpret_cast<HWND>(lParam), className, 8);
                if (lstrcmpiW(className, L"Edit") == 0) {
                    SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
                    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
                    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
                }
                break;
            }
            case WM_GETOBJECT:
                // lParam's low 32 bits name the object, as a DWORD on 64-bit Windows too.
                if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_MENU)) {
                    if (const LRESULT answer = AnswerForMenuBar(window, wParam))
                        return answer;
                }
                break;
            case WM_CLOSE:
                // A close request can arrive while the menu is active from the keyboard; its
                // modal loop would otherwise go on running for a hidden window and swallow
                // the quit. The form hides the window when it decides to close; the window
                // object lives on until the application lets go of its forms.
                EndMenu();
                peer->m_sink.CloseRequested();
                return 0;
            default:
                break;
            }
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // The window is sized from its client area; a menu bar that wraps takes more height than
    // AdjustWindowRectEx counts, so the result is measured and corrected once.
    void ApplyClientSize()
    {
        RECT wanted{0, 0, m_clientWidth, m_clientHeight};
        AdjustWindowRectEx(&wanted, FormStyle, GetMenu(m_window) != nullptr, 0);
        SetWindowPos(m_window, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        GetClientRect(m_window, &client);
        const int missing = m_clientHeight - (client.bottom - client.top);
        if (missing != 0) {
            SetWindowPos(m_window, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top + missing,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    Win32Backend& m_backend;
    EventSink& m_sink;
    HWND m_window = nullptr;
    std::vector<TMenuItem*> m_commands;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
};

} // namespace

std::unique_ptr<FormPeer> CreateWin32Form(Win32Backend& backend, EventSink& sink)
{
    return std::make_unique<Win32FormPeer>(backend, sink);
}

} // namespace components
