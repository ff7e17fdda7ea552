// Reads the running program's window, or its error dialog, as a screen reader does: from a
// process of its own, through Active Accessibility. Prints a JSON array of [role, name], one
// for the window's or the dialog's own client area first, then one for each window inside it,
// and exits with 0; with 1, saying why, where there is no such window.
//
//   screen_reader_probe.exe form CAPTION      the program's window, titled CAPTION
//   screen_reader_probe.exe dialog CAPTION    its error dialog, titled CAPTION
#include "read_out.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Json(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

BOOL CALLBACK CollectChild(HWND child, LPARAM children)
{
    reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3 || (std::wstring(argv[1]) != L"form" && std::wstring(argv[1]) != L"dialog")) {
        std::fputs("usage: screen_reader_probe.exe form|dialog CAPTION\n", stderr);
        return 2;
    }
    const wchar_t* windowClass = std::wstring(argv[1]) == L"form" ? L"OrbiterraForm" : L"#32770";
    HWND window = FindWindowW(windowClass, argv[2]);
    if (!window) {
        std::fprintf(stderr, "screen_reader_probe: no %ls window titled \"%ls\"\n", argv[1], argv[2]);
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<HWND> windows{window};
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&windows));
    std::string out = "[";
    for (HWND each : windows) {
        const auto [role, name] = testing_support::ReadClientArea(each);
        out += (out.size() > 1 ? ", [" : "[") + Json(role) + ", " + Json(name) + "]";
    }
    out += "]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    CoUninitialize();
    return 0;
}
