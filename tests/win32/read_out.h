// A window's client area as a screen reader reads it through Active Accessibility: the object
// the window answers for it, with its role (in the words of tests/expected.json's
// "screenReader") and its name. For the window tests' probe, in the program's process, and
// the screen-reader probe, in a process of its own as a screen reader is.
#pragma once

#include "components/os/win32_text.h"

#include <oleacc.h>

#include <string>
#include <utility>

namespace testing_support {

// A role in the words of tests/expected.json.
inline std::string RoleWords(const VARIANT& role)
{
    if (role.vt != VT_I4)
        return "no role";
    switch (role.lVal) {
    case ROLE_SYSTEM_CLIENT: return "client area";
    case ROLE_SYSTEM_TEXT: return "text box";
    case ROLE_SYSTEM_STATICTEXT: return "static text";
    case ROLE_SYSTEM_GRAPHIC: return "graphic";
    case ROLE_SYSTEM_ALERT: return "alert";
    case ROLE_SYSTEM_PUSHBUTTON: return "push button";
    case ROLE_SYSTEM_MENUBAR: return "menu bar";
    case ROLE_SYSTEM_MENUITEM: return "menu item";
    default: return "role " + std::to_string(role.lVal);
    }
}

// Role and name of `child` of `accessible` (CHILDID_SELF: of the object itself).
inline std::pair<std::string, std::string> ReadObject(IAccessible* accessible, LONG child = CHILDID_SELF)
{
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = child;
    std::pair<std::string, std::string> read;
    BSTR name = nullptr;
    if (accessible->get_accName(id, &name) == S_OK && name) {
        read.second = components::Narrow(name);
        SysFreeString(name);
    }
    VARIANT role{};
    read.first = SUCCEEDED(accessible->get_accRole(id, &role)) ? RoleWords(role) : "no role";
    return read;
}

// Loads oleacc.dll's `name` as the program does, where its import library would clash with the
// GUIDs the program links.
template <typename Function>
Function OleaccFunction(const char* name)
{
    static const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(oleacc, name)));
}

// The object of `window`'s `part` (OBJID_CLIENT, OBJID_MENU), or null; the caller releases it.
inline IAccessible* ObjectOf(HWND window, LONG part)
{
    using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    static const auto objectFromWindow = OleaccFunction<ObjectFromWindow>("AccessibleObjectFromWindow");
    IAccessible* accessible = nullptr;
    if (!objectFromWindow
        || FAILED(objectFromWindow(window, static_cast<DWORD>(part), IID_IAccessible, reinterpret_cast<void**>(&accessible))))
        return nullptr;
    return accessible;
}

// Role and name of the window's client area; the role says what failed where nothing could be
// read.
inline std::pair<std::string, std::string> ReadClientArea(HWND window)
{
    IAccessible* accessible = ObjectOf(window, OBJID_CLIENT);
    if (!accessible)
        return {"no object", ""};
    auto read = ReadObject(accessible);
    accessible->Release();
    return read;
}

} // namespace testing_support
