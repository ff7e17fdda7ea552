// A top-level window. A form class derived from TForm names its published component fields and
// click handlers in a FormClassInfo; its stored description (form_reader.h) creates the
// components, sets their properties and binds the menu entries to the handlers by name.
//
// Build, then show. The form and its components keep all of their state, and a form is built
// whole before any of its peers exists. When it is first shown, its peers, the window the user
// sees, are created from the finished state in one pass: the form's peer (hidden), its caption,
// its position (where the backend places windows) and client size where they are set, then each
// control in the order it was placed (created, stacked, sent its whole state, its bounds last),
// then the menu bar, and Show() last. Later changes reach the live peers one call each.
#pragma once

#include "backend.h"
#include "component.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace components {

class TControl;
class TForm;
class TMainMenu;
class TMenuItem;

struct PublishedField {
    std::string name;
    // Stores the component in the field; false when the component has the wrong class.
    std::function<bool(TForm& form, TComponent& component)> bind;
};

struct PublishedMethod {
    std::string name;
    std::function<void(TForm& form, TObject* sender)> invoke;
};

struct FormClassInfo {
    std::vector<PublishedField> fields;
    std::vector<PublishedMethod> methods;
};

template <typename Form, typename Component>
PublishedField Field(std::string name, Component* Form::*member)
{
    return {std::move(name), [member](TForm& form, TComponent& component) {
                auto* typed = dynamic_cast<Component*>(&component);
                if (typed)
                    static_cast<Form&>(form).*member = typed;
                return typed != nullptr;
            }};
}

template <typename Form>
PublishedMethod Method(std::string name, void (Form::*method)(TObject*))
{
    return {std::move(name), [method](TForm& form, TObject* sender) {
                (static_cast<Form&>(form).*method)(sender);
            }};
}

// What a form asks of the application it belongs to (TApplication implements it), as EventSink
// is what a form's peer tells the form.
class FormHost {
public:
    // Runs the command of the menu entry the user chose, unless the application has ended or
    // another command is still running; an error it raises goes to the central report.
    virtual void RunCommand(TMenuItem& item) noexcept = 0;
    // The window system asks to close the form: closes it, unless a command is still running.
    virtual void RequestClose(TForm& form) noexcept = 0;
    // The form has been closed.
    virtual void FormClosed(TForm& form) = 0;

protected:
    ~FormHost() = default;
};

class TForm : public TComponent, private EventSink {
public:
    explicit TForm(std::string className);
    ~TForm() override;

    // The fields and handlers the description may name. A form without any has an empty table.
    virtual const FormClassInfo& ClassInfo() const;

    // The application whose commands this form's menu runs. A form without one shows itself
    // but runs no command.
    void SetHost(FormHost& host) { m_host = &host; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);

    const Bounds& BoundsRect() const { return m_bounds; }
    // Where the window system places windows itself, the window opens where it puts it.
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width) { m_bounds.width = width; }
    void SetHeight(int height) { m_bounds.height = height; }

    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    // The pixels per inch the description was laid out at; every value is used as stored.
    int DesignTimePPI() const { return m_designTimePPI; }
    void SetDesignTimePPI(int ppi) { m_designTimePPI = ppi; }

    TMainMenu* Menu() const { return m_menu; }
    void SetMenu(TMainMenu* menu);

    // Places a control on the form, which creates the control's peer when it has its own, and
    // decides where the control lies in the stacking order. A control is placed once: placing
    // one that is placed already, here or on another form, throws std::logic_error.
    void PlaceControl(TControl& control);
    // The description's children of a form: its controls, which it places, and its main menu,
    // which its Menu property attaches.
    bool AddChild(TComponent& child) override;

    bool Visible() const { return m_visible; }
    // Creates the window from the form's state, the first time, and shows it.
    void Show();
    // Hides the form and tells the host; closing the main form terminates the application. A
    // close request from the window system does the same.
    void Close();

    // Null until the form is first shown.
    FormPeer* Peer() { return m_peer.get(); }

private:
    void MenuItemChosen(TMenuItem& item) noexcept override;
    void CloseRequested() noexcept override;

    void CreatePeers();
    void CreateControlPeer(TControl& control);
    void SendPosition();
    void SendClientSize();

    FormHost* m_host = nullptr;
    std::unique_ptr<FormPeer> m_peer;
    std::string m_caption;
    Bounds m_bounds;
    bool m_placed = false; // Left or Top has been set
    bool m_sized = false;  // ClientWidth or ClientHeight has been set
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_designTimePPI = 96;
    TMainMenu* m_menu = nullptr;
    std::vector<TControl*> m_controls; // in the order they were placed
    bool m_visible = false;
};

} // namespace components
