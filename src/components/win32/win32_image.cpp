// TImage as a small window that paints the picture unscaled from its top-left corner, alpha
// blended over the window's background colour. GDI needs the pixels in a DIB section, so they
// are copied there once per picture. A screen reader reads it as a graphic with the name it is
// given.
#include "win32_peers.h"
#include "components/os/win32_text.h"

#include <oleacc.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace components {

namespace {

const wchar_t ImageClass[] = L"OrbiterraImage";

// Declared ahead because the peer's constructor calls it, while its body needs the peer's window
// procedure.
HWND CreateImageWindow(HWND parent, void* peer);

class Win32ImagePeer final : public Win32Control<ImagePeer> {
public:
    explicit Win32ImagePeer(HWND parent) : Win32Control(CreateImageWindow(parent, this))
    {
        MakeAccessible(m_window, ROLE_SYSTEM_GRAPHIC, AccessibleNaming::Given);
    }
    ~Win32ImagePeer() override
    {
        // The base destroys the window after this body: by then it must not find this peer.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DeleteObject(m_picture);
    }

    void SetBitmap(const Bitmap* bitmap) override
    {
        // The old picture goes first, so a null or empty bitmap, or a failed CreateDIBSection(),
        // leaves the control blank.
        DeleteObject(std::exchange(m_picture, nullptr));
        if (bitmap && bitmap->width > 0 && bitmap->height > 0) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = bitmap->width;
            info.bmiHeader.biHeight = -bitmap->height; // rows from the top
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            m_picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (m_picture) {
                for (int y = 0; y < bitmap->height; ++y) {
                    // Source rows are `stride` pixels apart, the section's rows exactly `width`,
                    // as 32-bit rows need no padding. With width 3 and stride 4, row 2 is copied
                    // from pixel 8 to pixel 6.
                    std::memcpy(static_cast<std::uint32_t*>(bits) + static_cast<std::size_t>(y) * bitmap->width,
                                bitmap->pixels + static_cast<std::size_t>(y) * bitmap->stride, bitmap->width * 4u);
                }
                m_size = {bitmap->width, bitmap->height};
            }
        }
        // TRUE has the background erased as well; otherwise the new picture would be blended over
        // the old one.
        InvalidateRect(m_window, nullptr, TRUE);
    }

    void SetAccessibleName(const std::string& name) override { components::SetAccessibleName(m_window, Widen(name)); }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        auto* peer = PeerOfWindow<Win32ImagePeer>(window, message, lParam);
        if (message == WM_PAINT && peer) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            if (peer->m_picture) {
                HDC source = CreateCompatibleDC(dc);
                HGDIOBJ previous = SelectObject(source, peer->m_picture);
                const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
                // gdi32's own, which msimg32's AlphaBlend forwards to: msimg32.dll would be looked
                // for beside the program first.
                GdiAlphaBlend(dc, 0, 0, peer->m_size.width, peer->m_size.height, source, 0, 0, peer->m_size.width,
                              peer->m_size.height, blend);
                SelectObject(source, previous);
                DeleteDC(source);
            }
            EndPaint(window, &paint);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

private:
    HBITMAP m_picture = nullptr;
    Size m_size;
};

HWND CreateImageWindow(HWND parent, void* peer)
{
    RegisterWindowClass(ImageClass, &Win32ImagePeer::WindowProcedure);
    // The window has no size until its bounds are set. WS_CLIPSIBLINGS keeps it from painting over
    // controls stacked above it.
    return CreateWindowExW(0, ImageClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, nullptr,
                           GetModuleHandleW(nullptr), peer);
}

} // namespace

std::unique_ptr<ImagePeer> CreateWin32Image(HWND parent)
{
    return std::make_unique<Win32ImagePeer>(parent);
}

} // namespace components
