#include "form.h"

#include "application.h"
#include "control.h"
#include "errors.h"
#include "form_reader.h"
#include "menu.h"
#include "resources.h"

#include <algorithm>

namespace components {

bool RequireDerivedFormResource = false;

namespace {

// Set while a command, and the error dialog it may open, runs: events from the window system
// wait for it to end, as a modal dialog holds them back, and none that slips through runs.
bool HandlingEvent = false;

} // namespace

TForm::TForm(std::string className)
    : TComponent(std::move(className))
    , m_peer(CurrentBackend().CreateForm(*this))
{
}

TForm::~TForm()
{
    // The controls go first, while the window they live in still exists.
    DestroyComponents();
}

const FormClassInfo& TForm::ClassInfo() const
{
    static const FormClassInfo none;
    return none;
}

void TForm::LoadFromResource()
{
    const auto description = FindResource(ClassName());
    if (!description) {
        if (RequireDerivedFormResource) {
            throw EResNotFound("Form resource " + ClassName()
                               + " not found. For resourceless forms CreateNew constructor must be used."
                                 " See the global variable RequireDerivedFormResource.");
        }
        return;
    }
    ReadFormDescription(*this, AsText(description->data), description->sourceFile);
}

void TForm::SetCaption(std::string caption)
{
    m_caption = std::move(caption);
    m_peer->SetCaption(m_caption);
}

void TForm::SetLeft(int left)
{
    m_bounds.left = left;
    m_peer->SetPosition(m_bounds.left, m_bounds.top);
}

void TForm::SetTop(int top)
{
    m_bounds.top = top;
    m_peer->SetPosition(m_bounds.left, m_bounds.top);
}

void TForm::SetClientWidth(int width)
{
    m_clientWidth = width;
    m_peer->SetClientSize(m_clientWidth, m_clientHeight);
}

void TForm::SetClientHeight(int height)
{
    m_clientHeight = height;
    m_peer->SetClientSize(m_clientWidth, m_clientHeight);
}

void TForm::SetMenu(TMainMenu* menu)
{
    m_menu = menu;
    m_peer->SetMenu(m_menu ? m_menu->Entries() : std::vector<MenuEntry>{});
}

void TForm::PlaceControl(TControl& control)
{
    // Native windows lie above every painted control: a painted control goes above the
    // painted ones placed before it and below the lowest window; a window goes on top.
    ControlPeer* above = nullptr;
    if (!control.IsWindowed()) {
        const auto lowestWindow = std::find_if(m_controls.begin(), m_controls.end(),
                                               [](const TControl* placed) { return placed->IsWindowed(); });
        if (lowestWindow != m_controls.end())
            above = (*lowestWindow)->Peer();
    }
    m_peer->StackControl(*control.Peer(), above);
    m_controls.push_back(&control);
}

void TForm::Show()
{
    m_visible = true;
    m_peer->Show();
}

void TForm::Close()
{
    m_visible = false;
    m_peer->Hide();
    if (Application->MainForm() == this)
        Application->Terminate();
}

void TForm::MenuItemChosen(TMenuItem& item) noexcept
{
    // The one place where a handler's error is caught: it ends the handler and goes to the
    // central report, and never travels through the backend's frames. Once the application
    // is terminated no further command runs.
    if (Application->Terminated() || HandlingEvent)
        return;
    HandlingEvent = true;
    try {
        item.Click();
    } catch (const std::exception& error) {
        Application->HandleException(error);
    } catch (...) {
        Application->HandleException(Exception("Unknown error"));
    }
    HandlingEvent = false;
}

void TForm::CloseRequested() noexcept
{
    if (!HandlingEvent)
        Close();
}

} // namespace components
