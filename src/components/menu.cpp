/*
 * Runs menu clicks, takes child entries from a description and flattens the entry tree into a list
 * in which a parent stands before its sub-entries.
 */
#include "menu.h"

namespace components {

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

namespace {

// A menu or an entry takes entries as its children, and nothing else.
template <typename Menu>
bool AddEntry(Menu& menu, TComponent& child)
{
    auto* item = dynamic_cast<TMenuItem*>(&child);
    if (item)
        menu.Add(*item);
    return item != nullptr;
}

void AddEntries(std::vector<MenuEntry>& entries, const std::vector<TMenuItem*>& items, int parent)
{
    for (TMenuItem* item : items) {
        // The entry's own place in the list, taken before it is added, becomes the parent of its
        // sub-entries. File holding Open, followed by Help, gives the parents -1, 0, -1.
        const int index = static_cast<int>(entries.size());
        entries.push_back({item, parent, item->Caption(), !item->Items().empty()});
        AddEntries(entries, item->Items(), index);
    }
}

} // namespace

bool TMenuItem::AddChild(TComponent& child) { return AddEntry(*this, child); }
bool TMainMenu::AddChild(TComponent& child) { return AddEntry(*this, child); }

std::vector<MenuEntry> TMainMenu::Entries() const
{
    std::vector<MenuEntry> entries;
    AddEntries(entries, m_items, -1);
    return entries;
}

} // namespace components
