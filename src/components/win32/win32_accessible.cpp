// Names and roles for screen readers (Active Accessibility). A screen reader asks a window for
// the object of its client area with WM_GETOBJECT. A window given a role here answers with an
// object that takes everything from the system's own object for that window but its name and
// role: a painted picture has none of its own, and an EDIT takes the text of a static control
// before it, which the text box has not.
//
// oleacc.dll and oleaut32.dll are loaded on the first question, from the system folder
// (LoadFromSystemFolder()).
#include "win32_peers.h"

#include <oleacc.h>

#include <string>
#include <utility>

namespace components {

namespace {

const wchar_t AccessibleProperty[] = L"Orbiterra.Accessible";

struct Oleacc {
    using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using SysAllocStringFunction = BSTR(WINAPI*)(const OLECHAR*);

    LresultFromObjectFunction lresultFromObject = nullptr;
    CreateStdAccessibleObjectFunction createStdAccessibleObject = nullptr;
    SysAllocStringFunction sysAllocString = nullptr;

    bool Loaded() const { return lresultFromObject && createStdAccessibleObject && sysAllocString; }
};

// Loaded once and kept for the process's life: the objects handed out may be used after any
// window is gone.
const Oleacc& OleaccFunctions()
{
    static const Oleacc functions = [] {
        Oleacc loaded;
        HMODULE oleacc = LoadFromSystemFolder(L"oleacc.dll");
        HMODULE oleaut = LoadFromSystemFolder(L"oleaut32.dll");
        loaded.lresultFromObject = FunctionOf<Oleacc::LresultFromObjectFunction>(oleacc, "LresultFromObject");
        loaded.createStdAccessibleObject =
            FunctionOf<Oleacc::CreateStdAccessibleObjectFunction>(oleacc, "CreateStdAccessibleObject");
        loaded.sysAllocString = FunctionOf<Oleacc::SysAllocStringFunction>(oleaut, "SysAllocString");
        return loaded;
    }();
    return functions;
}

// What a window given a role keeps, as its window property, until it is destroyed.
struct Annotation {
    LONG role;
    AccessibleNaming naming;
    std::wstring name; // AccessibleNaming::Given
    WNDPROC previous;
};

Annotation* AnnotationOf(HWND window)
{
    return static_cast<Annotation*>(GetPropW(window, AccessibleProperty));
}

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A button's "&" marks its mnemonic and is not read.
std::wstring WithoutMnemonicMarks(const std::wstring& text)
{
    std::wstring read;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        read += text[i];
    }
    return read;
}

std::wstring NameOf(HWND window, const Annotation& annotation)
{
    switch (annotation.naming) {
    case AccessibleNaming::OwnText: return TextOf(window);
    case AccessibleNaming::OwnMnemonicText: return WithoutMnemonicMarks(TextOf(window));
    case AccessibleNaming::ParentText: return TextOf(GetParent(window));
    case AccessibleNaming::Given: return annotation.name;
    }
    return {};
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// What both objects below share: COM's reference counting and interfaces, and the window they
// answer for (IOleWindow, by which a screen reader finds the window of an object).
class WindowObject : public IAccessible, public IOleWindow {
public:
    explicit WindowObject(HWND window) : m_window(window) {}
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, IID_IAccessible)) {
            *object = static_cast<IAccessible*>(this);
        } else if (IsEqualIID(id, IID_IOleWindow)) {
            *object = static_cast<IOleWindow*>(this);
        } else {
            *object = nullptr;
            return OtherInterface(id, object);
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = m_window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

protected:
    virtual ~WindowObject() = default;
    // Another interface than these; none.
    virtual HRESULT OtherInterface(REFIID, void**) { return E_NOINTERFACE; }

    HWND m_window;

private:
    LONG m_references = 1;
};

// The client area's object: its own name and role, everything else from the system's object.
// It holds the window's handle only, and reads the name and role when asked, so that it
// answers for the window as it is then, and with an error once the window is gone.
class AccessibleClient final : public WindowObject {
public:
    AccessibleClient(HWND window, IAccessible* standard) : WindowObject(window), m_standard(standard) {}

    // The name and the role of the window's own object, read when asked.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!IsSelf(child))
            return m_standard->get_accName(child, name);
        if (!name)
            return E_POINTER;
        *name = nullptr;
        const Annotation* annotation = Current();
        if (!annotation)
            return E_FAIL;
        const std::wstring text = NameOf(m_window, *annotation);
        if (text.empty())
            return S_FALSE; // no name
        *name = OleaccFunctions().sysAllocString(text.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!IsSelf(child))
            return m_standard->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        const Annotation* annotation = Current();
        if (!annotation)
            return E_FAIL;
        role->vt = VT_I4;
        role->lVal = annotation->role;
        return S_OK;
    }

    // Everything else is the system's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_standard->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return m_standard->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override
    {
        return m_standard->Invoke(member, id, locale, flags, parameters, result, exception, argumentError);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return m_standard->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return m_standard->get_accValue(child, value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return m_standard->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override { return m_standard->get_accState(child, state); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return m_standard->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return m_standard->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return m_standard->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return m_standard->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return m_standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return m_standard->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return m_standard->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override { return m_standard->put_accValue(child, value); }

private:
    ~AccessibleClient() override { m_standard->Release(); }

    // The window's name and role as they are now; null once it is gone.
    const Annotation* Current() const { return IsWindow(m_window) ? AnnotationOf(m_window) : nullptr; }

    // The list of the children is the system's own, which a screen reader takes to walk
    // through the windows inside (a dialog's controls).
    HRESULT OtherInterface(REFIID id, void** object) override
    {
        return IsEqualIID(id, IID_IEnumVARIANT) ? m_standard->QueryInterface(id, object) : E_NOINTERFACE;
    }

    IAccessible* m_standard; // owned: one reference
};

// A menu as a screen reader reads it, where the system has no object of its own for a window's
// menu bar (Wine): the bar, with its entries as its children, each named by its caption without
// the mnemonic's mark. An entry that opens a menu is an object of its own, a menu item with that
// menu's entries as its children; every other entry is an element. It holds the window and the
// menus' handles, and reads them when asked.
class AccessibleMenu final : public WindowObject {
public:
    // The bar (parent null), or the menu that entry `entry` of `parent`'s menu opens.
    AccessibleMenu(HWND window, HMENU menu, AccessibleMenu* parent = nullptr, int entry = -1)
        : WindowObject(window), m_menu(menu), m_parent(parent), m_entry(entry)
    {
        if (m_parent)
            m_parent->AddRef();
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = static_cast<IAccessible*>(m_parent);
        if (!m_parent)
            return S_FALSE;
        m_parent->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = Valid() ? GetMenuItemCount(m_menu) : 0;
        return Valid() ? S_OK : E_FAIL;
    }
    // An entry that opens a menu is an object; every other entry an element of this menu.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        const int entry = EntryOf(child);
        if (entry < 0)
            return E_INVALIDARG;
        HMENU opened = GetSubMenu(m_menu, entry);
        if (!opened)
            return S_FALSE;
        *object = static_cast<IAccessible*>(new AccessibleMenu(m_window, opened, this, entry));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        if (IsSelf(child) && !m_parent)
            return Valid() ? S_FALSE : E_FAIL; // the bar has no name
        if (IsSelf(child))
            return m_parent->get_accName(EntryId(), name);
        const int entry = EntryOf(child);
        if (entry < 0)
            return E_INVALIDARG;
        const std::wstring text = WithoutMnemonicMarks(Caption(entry));
        *name = OleaccFunctions().sysAllocString(text.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        if (!IsSelf(child) && EntryOf(child) < 0)
            return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = IsSelf(child) && !m_parent ? ROLE_SYSTEM_MENUBAR : ROLE_SYSTEM_MENUITEM;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state)
            return E_POINTER;
        if (IsSelf(child) && m_parent)
            return m_parent->get_accState(EntryId(), state);
        state->vt = VT_I4;
        state->lVal = 0;
        if (IsSelf(child))
            return Valid() ? S_OK : E_FAIL;
        const int entry = EntryOf(child);
        if (entry < 0)
            return E_INVALIDARG;
        if (GetSubMenu(m_menu, entry))
            state->lVal |= STATE_SYSTEM_HASPOPUP;
        if (GetMenuState(m_menu, static_cast<UINT>(entry), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
            state->lVal |= STATE_SYSTEM_UNAVAILABLE;
        return S_OK;
    }
    // The key that chooses an entry: its mnemonic, with Alt from the bar.
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        if (!shortcut)
            return E_POINTER;
        *shortcut = nullptr;
        if (IsSelf(child) && m_parent)
            return m_parent->get_accKeyboardShortcut(EntryId(), shortcut);
        const int entry = EntryOf(child);
        if (entry < 0)
            return IsSelf(child) ? S_FALSE : E_INVALIDARG;
        const std::wstring caption = Caption(entry);
        for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] == L'&' && caption[i + 1] != L'&') {
                const std::wstring key = (m_parent ? L"" : L"Alt+") + std::wstring(1, caption[i + 1]);
                *shortcut = OleaccFunctions().sysAllocString(key.c_str());
                return *shortcut ? S_OK : E_OUTOFMEMORY;
            }
            if (caption[i] == L'&')
                ++i;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        if (IsSelf(child) && m_parent)
            return m_parent->accLocation(left, top, width, height, EntryId());
        const int entry = EntryOf(child);
        RECT area{};
        if (entry < 0 || !GetMenuItemRect(m_window, m_menu, static_cast<UINT>(entry), &area))
            return S_FALSE;
        *left = area.left;
        *top = area.top;
        *width = area.right - area.left;
        *height = area.bottom - area.top;
        return S_OK;
    }

    // What a menu of its own does not offer.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return Nothing(value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override { return Nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Nothing(help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG*) override { return Nothing(file); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override { return Nothing(action); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return NoChild(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return NoChild(children); }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* child) override { return NoChild(child); }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override { return NoChild(end); }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

private:
    ~AccessibleMenu() override
    {
        if (m_parent)
            m_parent->Release();
    }

    bool Valid() const { return IsWindow(m_window) && IsMenu(m_menu); }

    // This menu's entry in its parent's, as a child ID there.
    VARIANT EntryId() const
    {
        VARIANT id{};
        id.vt = VT_I4;
        id.lVal = m_entry + 1;
        return id;
    }

    // The entry's position for a child ID (1 for the first), or -1.
    int EntryOf(const VARIANT& child) const
    {
        if (child.vt != VT_I4 || child.lVal < 1 || !Valid() || child.lVal > GetMenuItemCount(m_menu))
            return -1;
        return static_cast<int>(child.lVal) - 1;
    }

    std::wstring Caption(int entry) const
    {
        wchar_t caption[256] = {};
        GetMenuStringW(m_menu, static_cast<UINT>(entry), caption, 256, MF_BYPOSITION);
        return caption;
    }

    static HRESULT Nothing(BSTR* text)
    {
        if (text)
            *text = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    static HRESULT NoChild(VARIANT* child)
    {
        if (child)
            child->vt = VT_EMPTY;
        return DISP_E_MEMBERNOTFOUND;
    }

    HMENU m_menu;
    AccessibleMenu* m_parent; // the menu whose entry opens this one; null for the bar
    int m_entry;              // that entry's position
};

// The answer to WM_GETOBJECT for the client area, or 0 where Active Accessibility is missing:
// the window's own procedure then answers as it would have.
LRESULT AnswerForClient(HWND window, WPARAM wParam)
{
    const Oleacc& oleacc = OleaccFunctions();
    if (!oleacc.Loaded())
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(oleacc.createStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard)))
        || !standard)
        return 0;
    auto* client = new AccessibleClient(window, standard);
    const LRESULT answer = oleacc.lresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(client));
    client->Release(); // the answer holds its own reference
    return answer > 0 ? answer : 0;
}

LRESULT CALLBACK AnnotatedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    Annotation* annotation = AnnotationOf(window);
    if (!annotation)
        return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC previous = annotation->previous;
    // lParam's low 32 bits name the object, as a DWORD on 64-bit Windows too.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        if (const LRESULT answer = AnswerForClient(window, wParam))
            return answer;
    } else if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(window, AccessibleProperty);
        delete annotation;
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

} // namespace

LRESULT AnswerForMenuBar(HWND window, WPARAM wParam)
{
    const Oleacc& oleacc = OleaccFunctions();
    HMENU bar = GetMenu(window);
    if (!oleacc.Loaded() || !bar)
        return 0;
    IAccessible* standard = nullptr;
    if (SUCCEEDED(oleacc.createStdAccessibleObject(window, OBJID_MENU, IID_IAccessible, reinterpret_cast<void**>(&standard)))
        && standard) {
        standard->Release();
        return 0; // the system's
    }
    auto* menu = new AccessibleMenu(window, bar);
    const LRESULT answer = oleacc.lresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(menu));
    menu->Release();
    return answer > 0 ? answer : 0;
}

void MakeAccessible(HWND window, LONG role, AccessibleNaming naming)
{
    if (AnnotationOf(window))
        return;
    auto* annotation = new Annotation{role, naming, {}, nullptr};
    if (!SetPropW(window, AccessibleProperty, annotation)) {
        delete annotation;
        return;
    }
    annotation->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnnotatedProcedure)));
}

void SetAccessibleName(HWND window, const std::wstring& name)
{
    Annotation* annotation = AnnotationOf(window);
    if (!annotation || annotation->name == name)
        return;
    annotation->name = name;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace components
