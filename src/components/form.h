// A top-level window. A form class derived from TForm names its published component fields and
// click handlers in a FormClassInfo; its stored description creates the components, sets their
// properties and binds the menu entries to the handlers by name.
#pragma once

#include "backend.h"
#include "component.h"

#include <functional>
#include <string>
#include <vector>

namespace components {

class TControl;
class TForm;
class TMainMenu;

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

// When true, a form class needs a stored description; see TForm::LoadFromResource().
extern bool RequireDerivedFormResource;

class TForm : public TComponent, private EventSink {
public:
    explicit TForm(std::string className);
    ~TForm() override;

    // The fields and handlers the description may name. A form without any has an empty table.
    virtual const FormClassInfo& ClassInfo() const;

    // Builds the form from the stored description of its class. When none is stored the form
    // stays empty, unless RequireDerivedFormResource is set: then EResNotFound is thrown.
    void LoadFromResource();

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);

    const Bounds& BoundsRect() const { return m_bounds; }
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

    // Called by a control as it is placed on the form, once it has its peer: the form decides
    // where the control lies in the stacking order.
    void PlaceControl(TControl& control);

    bool Visible() const { return m_visible; }
    void Show();
    // Hides the form; closing the main form terminates the application. A close request from
    // the window system does the same.
    void Close();

    FormPeer& Peer() { return *m_peer; }

private:
    void MenuItemChosen(TMenuItem& item) noexcept override;
    void CloseRequested() noexcept override;

    std::unique_ptr<FormPeer> m_peer;
    std::string m_caption;
    Bounds m_bounds;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_designTimePPI = 96;
    TMainMenu* m_menu = nullptr;
    std::vector<TControl*> m_controls; // in the order they were placed
    bool m_visible = false;
};

} // namespace components
