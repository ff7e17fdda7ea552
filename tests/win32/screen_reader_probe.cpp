// Reads the running program's window, or its error dialog, as a screen reader does: from a
// process of its own, through Active Accessibility. Prints a JSON array of [role, name], one
// for the window's or the dialog's own client area first, then one for each child that its
// client area's object lists, and exits with 0; with 1, saying why, where there is no such
// window or its object lists no children.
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

template <typename Function>
Function OleaccFunction(const char* name)
{
    static const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(oleacc, name)));
}

// The windows that the object of `window`'s client area lists as its children (AccessibleChildren),
// each the system's object for a child window. A screen reader reads each through the object of
// that window's client area, as the system's object for the window itself does on Windows
// (Wine's answers no name or role of its own).
std::vector<HWND> ListedChildWindows(HWND window, std::string& error)
{
    using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    using Children = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);
    using WindowFromObject = HRESULT(WINAPI*)(IAccessible*, HWND*);
    const auto objectFromWindow = OleaccFunction<ObjectFromWindow>("AccessibleObjectFromWindow");
    const auto children = OleaccFunction<Children>("AccessibleChildren");
    const auto windowFromObject = OleaccFunction<WindowFromObject>("WindowFromAccessibleObject");
    std::vector<HWND> windows;
    IAccessible* client = nullptr;
    LONG count = 0;
    if (!objectFromWindow || !children || !windowFromObject
        || FAILED(objectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&client)))
        || !client || FAILED(client->get_accChildCount(&count)) || count <= 0) {
        error = "the client area's object lists no children";
        if (client)
            client->Release();
        return windows;
    }
    std::vector<VARIANT> listed(static_cast<std::size_t>(count));
    LONG got = 0;
    if (FAILED(children(client, 0, count, listed.data(), &got)))
        error = "AccessibleChildren failed";
    for (LONG i = 0; i < got; ++i) {
        VARIANT& child = listed[static_cast<std::size_t>(i)];
        IAccessible* object = nullptr;
        HWND childWindow = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal
            && SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))
            && SUCCEEDED(windowFromObject(object, &childWindow)) && childWindow && childWindow != window)
            windows.push_back(childWindow);
        else
            error = "child " + std::to_string(i + 1) + " of " + std::to_string(got) + " is no window's object (type " + std::to_string(child.vt) + ")";
        if (object)
            object->Release();
        VariantClear(&child);
    }
    client->Release();
    return windows;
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
    std::string error;
    std::vector<HWND> windows{window};
    for (HWND child : ListedChildWindows(window, error))
        windows.push_back(child);
    if (!error.empty()) {
        std::fprintf(stderr, "screen_reader_probe: %s\n", error.c_str());
        return 1;
    }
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
