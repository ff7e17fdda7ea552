// The Win32 backend: the message loop and PNG decoding through the Windows Imaging Component;
// the error dialog is in win32_error_dialog.cpp.
#include "components/errors.h"
#include "win32_peers.h"
#include "components/os/win32_text.h"

#include <commctrl.h>
#include <wincodec.h>

#include <cstring>
#include <vector>

namespace components {

namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (m_pointer)
            m_pointer->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }
    Interface** put() { return &m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

void Check(HRESULT result, const char* step)
{
    if (FAILED(result))
        throw EInvalidGraphic(std::string(step) + ": " + SystemMessage(static_cast<DWORD>(result)));
}

} // namespace

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &windowClass))
        return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

Win32Backend::Win32Backend()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        m_messageFont = CreateFontIndirectW(&metrics.lfMessageFont);
}

Win32Backend::~Win32Backend()
{
    if (m_icon)
        DestroyIcon(m_icon);
    if (m_messageFont)
        DeleteObject(m_messageFont);
    if (m_comInitialized)
        CoUninitialize();
}

std::string Win32Backend::ExecutableTitle() const
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    if (const auto dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.erase(dot);
    return Narrow(name);
}

void Win32Backend::SetApplicationIcon(std::span<const unsigned char> icoFile)
{
    // The .ico file's first image: its directory entry says where its bytes lie.
    if (icoFile.size() < 6 + 16)
        return;
    auto read32 = [&](std::size_t at) {
        return static_cast<DWORD>(icoFile[at] | icoFile[at + 1] << 8 | icoFile[at + 2] << 16 | icoFile[at + 3] << 24);
    };
    const DWORD size = read32(6 + 8);
    const DWORD offset = read32(6 + 12);
    if (offset > icoFile.size() || size > icoFile.size() - offset)
        return;
    m_icon = CreateIconFromResourceEx(const_cast<BYTE*>(icoFile.data() + offset), size, TRUE, 0x00030000, 0, 0,
                                      LR_DEFAULTCOLOR);
}

std::unique_ptr<FormPeer> Win32Backend::CreateForm(EventSink& sink)
{
    return CreateWin32Form(*this, sink);
}

void Win32Backend::RunLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Backend::Quit()
{
    PostQuitMessage(0);
}

Bitmap Win32Backend::DecodePng(std::span<const unsigned char> data)
{
    ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.put())),
          "no imaging component");
    ComPtr<IWICStream> stream;
    Check(factory->CreateStream(stream.put()), "no stream");
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size())), "no stream");
    ComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.put()), "no PNG decoder");
    Check(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand), "not a PNG image");
    ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.put()), "no image in the file");
    ComPtr<IWICBitmapSource> converted;
    Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.get(), converted.put()), "unsupported pixels");
    UINT width = 0, height = 0;
    Check(converted->GetSize(&width, &height), "no size");

    auto pixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(width) * height);
    Check(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels->size() * 4),
                                reinterpret_cast<BYTE*>(pixels->data())),
          "damaged image data");
    Bitmap bitmap;
    bitmap.width = static_cast<int>(width);
    bitmap.height = static_cast<int>(height);
    bitmap.stride = static_cast<int>(width);
    bitmap.pixels = pixels->data();
    bitmap.storage = pixels;
    return bitmap;
}

std::unique_ptr<Backend> CreateBackend(int&, char**)
{
    return std::make_unique<Win32Backend>();
}

} // namespace components
