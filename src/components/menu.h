// A form's menu bar and its entries. Entries are owned by the form like every other component;
// a menu keeps them in order, each entry keeps its sub-entries in order.
#pragma once

#include "backend.h"
#include "component.h"

#include <string>
#include <utility>
#include <vector>

namespace components {

class TMenuItem : public TComponent {
public:
    TMenuItem() : TComponent("TMenuItem") {}

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption) { m_caption = std::move(caption); }

    // Runs when the user chooses the entry; an entry without one does nothing.
    TNotifyEvent OnClick;
    void Click();

    void Add(TMenuItem& item) { m_items.push_back(&item); }
    const std::vector<TMenuItem*>& Items() const { return m_items; }
    // A description's child of an entry is a sub-entry.
    bool AddChild(TComponent& child) override;

private:
    std::string m_caption;
    std::vector<TMenuItem*> m_items;
};

class TMainMenu : public TComponent {
public:
    TMainMenu() : TComponent("TMainMenu") {}

    void Add(TMenuItem& item) { m_items.push_back(&item); }
    const std::vector<TMenuItem*>& Items() const { return m_items; }
    // A description's child of a menu is an entry.
    bool AddChild(TComponent& child) override;

    // Every entry of the menu tree with its place, as a backend builds its menu bar from them.
    std::vector<MenuEntry> Entries() const;

private:
    std::vector<TMenuItem*> m_items;
};

} // namespace components
