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

// Role and name; the role says what failed where nothing could be read.
inline std::pair<std::string, std::string> ReadClientArea(HWND window)
{
    // oleacc.dll is looked up as the program does, where its import library would clash with
    // the GUIDs the program links.
    using AccessibleObjectFromWindowFunction = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    static const auto objectFromWindow = reinterpret_cast<AccessibleObjectFromWindowFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(LoadLibraryW(L"oleacc.dll"), "AccessibleObjectFromWindow")));
    IAccessible* accessible = nullptr;
    if (!objectFromWindow
        || FAILED(objectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&accessible)))
        || !accessible)
        return {"no object", ""};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::pair<std::string, std::string> read;
    BSTR name = nullptr;
    if (accessible->get_accName(self, &name) == S_OK && name) {
        read.second = components::Narrow(name);
        SysFreeString(name);
    }
    VARIANT role{};
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) {
        switch (role.lVal) {
        case ROLE_SYSTEM_CLIENT: read.first = "client area"; break;
        case ROLE_SYSTEM_TEXT: read.first = "text box"; break;
        case ROLE_SYSTEM_STATICTEXT: read.first = "static text"; break;
        case ROLE_SYSTEM_GRAPHIC: read.first = "graphic"; break;
        case ROLE_SYSTEM_ALERT: read.first = "alert"; break;
        case ROLE_SYSTEM_PUSHBUTTON: read.first = "push button"; break;
        default: read.first = "role " + std::to_string(role.lVal);
        }
    } else {
        read.first = "no role";
    }
    accessible->Release();
    return read;
}

} // namespace testing_support
