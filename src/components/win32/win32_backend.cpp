// The Win32 backend: the message loop and PNG decoding through the Windows Imaging Component;
// the error dialog is in win32_error_dialog.cpp.
#include "components/errors.h"
#include "win32_peers.h"
#include "components/os/win32_text.h"

#include <commctrl.h>
#include <wincodec.h>

#include <cstddef>
#include <cstring>
#include <string>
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
    // A copy would call Release() a second time on a reference it never added, so copying is ruled
    // out.
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }
    // The out-parameter for calls that create an interface. It hands out the address without
    // releasing what is there, so each ComPtr may be filled only once, as DecodePng() does.
    Interface** put() { return &m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

// Turns a failed HRESULT into EInvalidGraphic, with the step in front of the system's text.
// Success codes other than S_OK pass.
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
    // Each new form or image window asks for its class, but a class can be registered only once,
    // so later calls end here. On the first call the lookup fails and the structure is filled in
    // below.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &windowClass))
        return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows takes a system colour here as its index plus one, so that index 0 differs from a
    // null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

Win32Backend::Win32Backend()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // S_FALSE, for a thread whose COM was already initialised, counts as success and needs its own
    // CoUninitialize(). A refused call must not be paired with one, so the destructor goes by this
    // flag.
    m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        m_messageFont = CreateFontIndirectW(&metrics.lfMessageFont);
        // The controls take the message font's family at the designed character height.
        LOGFONTW control = metrics.lfMessageFont;
        // A negative height means the height of the characters, a positive one that of the whole
        // cell. Width 0 lets the font mapper choose the width that belongs to the height.
        control.lfHeight = -DefaultFontHeight;
        control.lfWidth = 0;
        m_controlFont = CreateFontIndirectW(&control);
    }
}

Win32Backend::~Win32Backend()
{
    if (m_icon)
        DestroyIcon(m_icon);
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
    if (m_messageFont)
        DeleteObject(m_messageFont);
    if (m_controlFont)
        DeleteObject(m_controlFont);
    if (m_comInitialized)
        CoUninitialize();
}

std::string Win32Backend::ExecutableTitle() const
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    // Without a separator find_last_of() gives npos, and npos + 1 is 0, so the whole name stays. A
    // path ending in \demo.v2.exe gives demo.v2, because only the last extension is cut off below.
    name = name.substr(name.find_last_of(L"\\/") + 1);
    if (const auto dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.erase(dot);
    return Narrow(name);
}

namespace {

// The icon made from the image of an .ico file that fits `size` pixels best: that size, else the
// nearest larger one, else the largest. Images stored as PNG are passed over: Windows before
// Vista makes no icon of them.
HICON IconOfSize(std::span<const unsigned char> icoFile, int size)
{
    // The file's numbers are little-endian. Neither reader checks its range, so the size tests
    // below have to come before each read.
    auto read16 = [&](std::size_t at) { return static_cast<DWORD>(icoFile[at] | icoFile[at + 1] << 8); };
    auto read32 = [&](std::size_t at) { return read16(at) | read16(at + 2) << 16; };
    if (icoFile.size() < 6)
        return nullptr;
    const std::size_t count = read16(4);
    const unsigned char* best = nullptr;
    DWORD bestBytes = 0;
    int bestDistance = 0;
    // The 6-byte header is followed by entries of 16 bytes. A count larger than the file can hold
    // stops at the last complete entry: 38 bytes hold two, since 6 + 16 * 2 = 38.
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= icoFile.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        // The width is stored in one byte, where 0 stands for 256.
        const int width = icoFile[entry] == 0 ? 256 : icoFile[entry];
        const DWORD bytes = read32(entry + 8);
        const DWORD offset = read32(entry + 12);
        // The offset is tested first so that the subtraction cannot wrap below zero. The minimum
        // length also keeps the signature comparison below inside the file.
        if (offset > icoFile.size() || bytes > icoFile.size() - offset || bytes < 8)
            continue;
        if (std::memcmp(icoFile.data() + offset, "\x89PNG", 4) == 0)
            continue;
        // The penalty of 1000 ranks every smaller image behind every larger one, as a width is at
        // most 256. For size 32, a width of 48 scores 16, 24 scores 1008 and 16 scores 1016. On a
        // tie the earlier entry stays.
        const int distance = width >= size ? width - size : 1000 + size - width;
        if (!best || distance < bestDistance) {
            best = icoFile.data() + offset;
            bestBytes = bytes;
            bestDistance = distance;
        }
    }
    if (!best)
        return nullptr;
    return CreateIconFromResourceEx(const_cast<BYTE*>(best), bestBytes, TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
}

} // namespace

// A form asks for the icons once, in its constructor, so this has to run before CreateForm() for
// the window to carry them.
void Win32Backend::SetApplicationIcon(std::span<const unsigned char> icoFile)
{
    // The title bar shows the small icon, Alt+Tab the big one, each at the system's size.
    m_icon = IconOfSize(icoFile, GetSystemMetrics(SM_CXICON));
    m_smallIcon = IconOfSize(icoFile, GetSystemMetrics(SM_CXSMICON));
}

std::unique_ptr<FormPeer> Win32Backend::CreateForm(EventSink& sink)
{
    return CreateWin32Form(*this, sink);
}

void Win32Backend::RunLoop()
{
    MSG message;
    // GetMessageW returns 0 for WM_QUIT but -1 for an error; a plain truth test would go on
    // looping with an invalid message.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Backend::Quit()
{
    // This only posts WM_QUIT, so the handler that calls it still runs to its end before RunLoop()
    // returns.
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
    // Through the factory rather than WICConvertBitmapSource, whose import would have Windows look
    // for windowscodecs.dll beside the program first: COM loads it by its registered full path.
    ComPtr<IWICFormatConverter> converted;
    Check(factory->CreateFormatConverter(converted.put()), "unsupported pixels");
    Check(converted->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          "unsupported pixels");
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

// Windows looks for a DLL loaded by name in the program's folder first, and then in the current
// one: in a folder where others may write (a download folder, a share) that runs whatever DLL
// is left there. The program imports only DLLs that Windows always takes from its own folder.
// What Windows' DLLs load by name later is limited here to the system folder as well, before
// the first window loads any: SetDefaultDllDirectories arrived with Windows 8 (and with an
// update for Vista and 7), SetDllDirectoryW with XP SP1, and both are looked up, so that the
// program still starts where they are missing. Neither binds a DLL that a system DLL imports
// with a delay (the visual styles' uxtheme, the compositor's dwmapi, which Windows XP lacks):
// those are loaded here from the system folder by their full path, and a later load by name
// then finds them loaded.
void LoadDllsFromSystemFolderOnly()
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel)
        return;
    constexpr DWORD loadLibrarySearchSystem32 = 0x00000800; // LOAD_LIBRARY_SEARCH_SYSTEM32
    auto setDefault = FunctionOf<BOOL(WINAPI*)(DWORD)>(kernel, "SetDefaultDllDirectories");
    if (!setDefault || !setDefault(loadLibrarySearchSystem32)) {
        // Takes the current folder out of the search.
        if (auto setDirectory = FunctionOf<BOOL(WINAPI*)(LPCWSTR)>(kernel, "SetDllDirectoryW"))
            setDirectory(L"");
    }
    for (const wchar_t* name : {L"uxtheme.dll", L"dwmapi.dll"})
        LoadFromSystemFolder(name);
}

HMODULE LoadFromSystemFolder(const wchar_t* name)
{
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::wstring path(system, length);
    path += L'\\';
    path += name;
    return LoadLibraryW(path.c_str());
}

std::unique_ptr<Backend> CreateBackend(int&, char**)
{
    LoadDllsFromSystemFolderOnly();
    return std::make_unique<Win32Backend>();
}

} // namespace components
