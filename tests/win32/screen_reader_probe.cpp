// Reads the running program's window, or its error dialog, as a screen reader does: from a
// process of its own, through Active Accessibility. Prints a JSON array of [role, name], one
// for the window's or the dialog's own client area first, then one for each child that its
// client area's object lists, and exits with 0; with 1, saying why, where there is no such
// window or its object lists no children.
//
//   screen_reader_probe.exe form CAPTION      the program's window, titled CAPTION
//   screen_reader_probe.exe dialog CAPTION    its error dialog, titled CAPTION
//   screen_reader_probe.exe menu CAPTION      the window's menu bar: [role, name, [entries]],
//                                             an entry that opens a menu with its entries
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

// "[role, name", without the closing bracket. (Built by appending: GCC 12 warns wrongly of an
// overlapping copy in "[" + text.)
std::string OpenEntry(const std::string& role, const std::string& name)
{
    std::string entry(1, '[');
    entry += Json(role);
    entry += ", ";
    entry += Json(name);
    return entry;
}

using testing_support::OleaccFunction;

using ChildrenFunction = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);

// The children `accessible` lists (AccessibleChildren): objects (VT_DISPATCH) and elements (VT_I4).
std::vector<VARIANT> ListedChildren(IAccessible* accessible, std::string& error)
{
    static const auto children = OleaccFunction<ChildrenFunction>("AccessibleChildren");
    LONG count = 0;
    if (!children || FAILED(accessible->get_accChildCount(&count)) || count <= 0) {
        error = "the object lists no children";
        return {};
    }
    std::vector<VARIANT> listed(static_cast<std::size_t>(count));
    LONG got = 0;
    if (FAILED(children(accessible, 0, count, listed.data(), &got)))
        error = "AccessibleChildren failed";
    listed.resize(static_cast<std::size_t>(got));
    return listed;
}

// The windows that the object of `window`'s client area lists as its children (AccessibleChildren),
// each the system's object for a child window. A screen reader reads each through the object of
// that window's client area, as the system's object for the window itself does on Windows
// (Wine's answers no name or role of its own).
std::vector<HWND> ListedChildWindows(HWND window, std::string& error)
{
    using WindowFromObject = HRESULT(WINAPI*)(IAccessible*, HWND*);
    static const auto windowFromObject = OleaccFunction<WindowFromObject>("WindowFromAccessibleObject");
    std::vector<HWND> windows;
    IAccessible* client = testing_support::ObjectOf(window, OBJID_CLIENT);
    if (!client || !windowFromObject) {
        error = "the client area has no object";
        return windows;
    }
    std::vector<VARIANT> listed = ListedChildren(client, error);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        VARIANT& child = listed[i];
        IAccessible* object = nullptr;
        HWND childWindow = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal
            && SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))
            && SUCCEEDED(windowFromObject(object, &childWindow)) && childWindow && childWindow != window)
            windows.push_back(childWindow);
        else
            error = "child " + std::to_string(i + 1) + " of " + std::to_string(listed.size()) + " is no window's object (type "
                + std::to_string(child.vt) + ")";
        if (object)
            object->Release();
        VariantClear(&child);
    }
    client->Release();
    return windows;
}

// `accessible` as JSON, [role, name] or, with children, [role, name, [children...]]; each child
// an element of it (VT_I4) or an object of its own, read so in turn.
std::string MenuJson(IAccessible* accessible, std::string& error)
{
    const auto [role, name] = testing_support::ReadObject(accessible);
    std::string out = OpenEntry(role, name);
    LONG count = 0;
    if (SUCCEEDED(accessible->get_accChildCount(&count)) && count > 0) {
        out += ", [";
        std::vector<VARIANT> listed = ListedChildren(accessible, error);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            VARIANT& child = listed[i];
            out += i ? ", " : "";
            IAccessible* object = nullptr;
            if (child.vt == VT_DISPATCH && child.pdispVal
                && SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))) {
                out += MenuJson(object, error);
                object->Release();
            } else if (child.vt == VT_I4) {
                const auto [entryRole, entryName] = testing_support::ReadObject(accessible, child.lVal);
                out += OpenEntry(entryRole, entryName) + "]";
            } else {
                error = "a child of type " + std::to_string(child.vt);
            }
            VariantClear(&child);
        }
        out += "]";
    }
    return out + "]";
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring part = argc == 3 ? argv[1] : L"";
    if (part != L"form" && part != L"dialog" && part != L"menu") {
        std::fputs("usage: screen_reader_probe.exe form|dialog|menu CAPTION\n", stderr);
        return 2;
    }
    const wchar_t* windowClass = part == L"dialog" ? L"#32770" : L"OrbiterraForm";
    HWND window = FindWindowW(windowClass, argv[2]);
    if (!window) {
        std::fprintf(stderr, "screen_reader_probe: no %ls window titled \"%ls\"\n", argv[1], argv[2]);
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string error;
    if (part == L"menu") {
        IAccessible* bar = testing_support::ObjectOf(window, OBJID_MENU);
        if (!bar) {
            std::fputs("screen_reader_probe: the window's menu bar has no object\n", stderr);
            return 1;
        }
        const std::string out = MenuJson(bar, error) + "\n";
        bar->Release();
        if (!error.empty()) {
            std::fprintf(stderr, "screen_reader_probe: %s\n", error.c_str());
            return 1;
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    }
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
        out += out.size() > 1 ? ", " : "";
        out += OpenEntry(role, name) + "]";
    }
    out += "]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    CoUninitialize();
    return 0;
}
