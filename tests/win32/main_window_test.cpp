// The main window as Windows shows it: geometry, menu, controls and their settings, fonts,
// stacking, what the commands write and the error dialog, read back through the Win32 API.
#include "catalogue/planet_table.h"
#include "components/application.h"
#include "components/win32/win32_peers.h"
#include "components/os/win32_text.h"
#include "main_window/main_window.h"
#include "temp_dir.h"
#include "dialog_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using components::Win32Peer;

// The cast to a reference throws std::bad_cast for a peer of another backend, so no test goes on
// with a wrong handle.
HWND HandleOf(components::FormPeer& peer)
{
    return dynamic_cast<Win32Peer&>(peer).Handle();
}

std::string TextOf(HWND window)
{
    // One character more than the reported length, for the null GetWindowTextW writes; the resize
    // then cuts the string to the count really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return components::Narrow(text);
}

std::string ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return components::Narrow(name);
}

std::string MenuText(HMENU menu, int position)
{
    wchar_t text[64] = {};
    // Looked up by position, since an entry that opens a submenu has no command id to ask for. A
    // caption beyond 63 characters would be cut.
    GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return components::Narrow(text);
}

// The form's child windows from the top of the stacking order down.
std::vector<HWND> ChildrenTopDown(HWND window)
{
    std::vector<HWND> children;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the vector's order is
    // the stacking order.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

RECT ClientRectOf(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // Converts the rectangle's two corners in one call, from screen coordinates to those of the
    // parent's client area.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Each test gets a newly loaded form, already shown. The window handle is read last, after Show().
class Win32MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->LoadFromResource();
        form->Show();
        window = HandleOf(form->Peer());
    }

    // What choosing the menu entry sends to the window.
    void Choose(int planet, int command)
    {
        const UINT id = GetMenuItemID(GetSubMenu(GetMenu(window), planet), command);
        // SendMessageW returns once the window has handled the command, so a test can check the
        // outcome on its next line.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }

    // Finds a control by its exact top left corner in the client area. Null if none sits there;
    // the topmost if several do.
    HWND Control(int left, int top)
    {
        for (HWND child : ChildrenTopDown(window)) {
            const RECT rect = ClientRectOf(child);
            if (rect.left == left && rect.top == top)
                return child;
        }
        return nullptr;
    }

    // Declared before the form, so it is destroyed after it.
    testing_support::TempDir folder;
    std::unique_ptr<TForm1> form;
    HWND window = nullptr;
};

TEST_F(Win32MainWindow, OpensAtItsPlaceWithTheClientAreaBelowTheMenuBar)
{
    RECT frame{}, client{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    EXPECT_EQ(std::pair(frame.left, frame.top), std::pair(607L, 40L));
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(std::pair(client.right, client.bottom), std::pair(712L, 439L));
    EXPECT_EQ(TextOf(window), "Orbiterra");
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsZoomed(window) || IsIconic(window));
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(Win32MainWindow, MenuBarHasEveryPlanetThenBeenden)
{
    HMENU bar = GetMenu(window);
    // An assertion, so that a wrong count ends the test before the entries are read by index.
    ASSERT_EQ(GetMenuItemCount(bar), 6);
    const char* planets[] = {"Mars", "Saturn", "Jupiter", "Uranus", "Venus"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(planets[i]);
        EXPECT_EQ(MenuText(bar, i), planets[i]);
        HMENU commands = GetSubMenu(bar, i);
        ASSERT_NE(commands, nullptr);
        ASSERT_EQ(GetMenuItemCount(commands), 2);
        EXPECT_EQ(MenuText(commands, 0), "Information");
        EXPECT_EQ(MenuText(commands, 1), "Bild");
    }
    EXPECT_EQ(MenuText(bar, 5), "Beenden");
    EXPECT_EQ(GetSubMenu(bar, 5), nullptr);
}

TEST_F(Win32MainWindow, ControlsSitWhereDesignedWithTheirSettings)
{
    HWND memo = Control(40, 40);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(ClassOf(memo), "Edit");
    const RECT memoRect = ClientRectOf(memo);
    EXPECT_EQ(std::pair(memoRect.right - memoRect.left, memoRect.bottom - memoRect.top), std::pair(461L, 128L));
    const LONG_PTR style = GetWindowLongPtrW(memo, GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_FALSE(style & (WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL)) << "no scroll bars: words wrap at the width";
    EXPECT_TRUE(GetWindowLongPtrW(memo, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    HWND name = Control(80, 207);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(ClassOf(name), "Static");
    // Stays zeroed if the control reports no font, and the checks below then fail.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(name, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(components::Narrow(font.lfFaceName), "Arial Nova");
    // A negative height asks for the character height without internal leading; a positive one
    // would mean the whole cell.
    EXPECT_EQ(font.lfHeight, -23);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font.lfQuality, DRAFT_QUALITY);
    // The two lowest bits hold the pitch, the higher ones the font family.
    EXPECT_EQ(font.lfPitchAndFamily & 3, VARIABLE_PITCH);

    HWND image = Control(40, 240);
    ASSERT_NE(image, nullptr);
    const RECT imageRect = ClientRectOf(image);
    EXPECT_EQ(std::pair(imageRect.right - imageRect.left, imageRect.bottom - imageRect.top), std::pair(90L, 90L));

    HWND credit = Control(520, 400);
    ASSERT_NE(credit, nullptr);
    EXPECT_FALSE(TextOf(credit).empty());
    EXPECT_LE(ClientRectOf(credit).right, 712);

    // The memo above the painted controls, later painted ones above earlier ones.
    EXPECT_EQ(ChildrenTopDown(window), (std::vector<HWND>{memo, credit, name, image}));
}

TEST_F(Win32MainWindow, InformationShowsTheMemosTextWithItsLineBreaks)
{
    Choose(0, 0);
    HWND memo = Control(40, 40);
    // The window's text and the component's must both match, so neither can lag behind the other.
    const std::string expected = "Durchmesser: 6792 km\r\n\r\nTemperatur: -133 °C\r\n\r\n" + Planeten[0].Beschreibung + "\r\n";
    EXPECT_EQ(TextOf(memo), expected);
    EXPECT_EQ(form->Memo1->Text(), expected);
}

TEST_F(Win32MainWindow, PictureTakesItsNaturalSizeAndTheLabelItsCaption)
{
    // The picture has to be in place before the command that shows it.
    std::filesystem::copy_file(std::filesystem::path(ORBITERRA_DEMO_DIR) / "saturn.png", folder.Path() / "saturn.png");
    Choose(1, 1);
    EXPECT_EQ(TextOf(Control(80, 207)), "Saturn");
    const RECT label = ClientRectOf(Control(80, 207));
    EXPECT_EQ(label.right - label.left, form->Label1->Width());
    EXPECT_GE(label.bottom - label.top, 23);
    const RECT image = ClientRectOf(Control(40, 240));
    // The control was 90 by 90 as designed and grows to the picture's size; finding it at 40, 240
    // shows that its corner stayed put.
    EXPECT_EQ(std::pair(image.right - image.left, image.bottom - image.top), std::pair(280L, 150L));
}

// Runs the inspection on the error dialog once it is open: a hook sees the dialog activated
// and starts a timer on it, which its own loop then serves.
std::function<void(HWND)> DialogInspection;
HHOOK DialogHook = nullptr;

void CALLBACK InspectDialog(HWND dialog, UINT, UINT_PTR timer, DWORD)
{
    // A timer repeats until killed, so it goes first: the inspection must run once, even if it
    // handles messages itself.
    KillTimer(dialog, timer);
    DialogInspection(dialog);
}

LRESULT CALLBACK WatchForDialog(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const auto dialog = reinterpret_cast<HWND>(wParam);
        // Other windows of the thread get activated too; the title picks out the dialog.
        if (TextOf(dialog) == components::Application->Title()) {
            UnhookWindowsHookEx(DialogHook);
            DialogHook = nullptr;
            // The hook is called before the activation takes place. The delay lets the dialog
            // finish opening and set its focus, which the inspection reads.
            SetTimer(dialog, 1, 100, InspectDialog);
        }
    }
    // Passes on the next hook's answer, as a nonzero result here would prevent the activation.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Call this before the action that opens the dialog, because that action doesn't return until the
// dialog is closed. The hook covers the calling thread alone.
void WhenDialogOpens(std::function<void(HWND)> inspect)
{
    DialogInspection = std::move(inspect);
    DialogHook = SetWindowsHookExW(WH_CBT, WatchForDialog, nullptr, GetCurrentThreadId());
}

// A callback of the Win32 API: on 32-bit Windows it must use the stdcall convention, which a
// lambda does not.
BOOL CALLBACK CollectChildText(HWND child, LPARAM texts)
{
    reinterpret_cast<std::vector<std::string>*>(texts)->push_back(TextOf(child));
    // FALSE would end the enumeration at the first child.
    return TRUE;
}

std::vector<std::string> ChildTexts(HWND dialog)
{
    std::vector<std::string> texts;
    EnumChildWindows(dialog, CollectChildText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

TEST_F(Win32MainWindow, ErrorDialogShowsTheMessageAndEscapeActsLikeOk)
{
    std::vector<std::string> texts;
    WhenDialogOpens([&](HWND dialog) {
        texts = ChildTexts(dialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
        EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
        // Posted rather than sent, so that the key passes through the dialog's message loop, which
        // turns Escape into a command.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    Choose(0, 1); // mars.png is missing

    EXPECT_NE(std::find(texts.begin(), texts.end(), testing_support::MissingMarsDialogText), texts.end()) << "the dialog's text";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "OK"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Abort"), texts.end());
    EXPECT_FALSE(components::Application->Terminated());
    EXPECT_EQ(form->Label1->Caption(), "Mars");
    // The program must stay usable after the error: another planet's information still reaches the
    // memo, whose text has to begin with the diameter.
    Choose(3, 0);
    EXPECT_EQ(form->Memo1->Text().rfind("Durchmesser: 51118 km", 0), 0u);
}

} // namespace
