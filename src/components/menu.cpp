#include "menu.h"

namespace components {

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TMenuItem::AddChild(TComponent& child)
{
    auto* item = dynamic_cast<TMenuItem*>(&child);
    if (item)
        Add(*item);
    return item != nullptr;
}

bool TMainMenu::AddChild(TComponent& child)
{
    auto* item = dynamic_cast<TMenuItem*>(&child);
    if (item)
        Add(*item);
    return item != nullptr;
}

namespace {

void AddEntries(std::vector<MenuEntry>& entries, const std::vector<TMenuItem*>& items, int parent)
{
    for (TMenuItem* item : items) {
        const int index = static_cast<int>(entries.size());
        entries.push_back({item, parent, item->Caption(), !item->Items().empty()});
        AddEntries(entries, item->Items(), index);
    }
}

} // namespace

std::vector<MenuEntry> TMainMenu::Entries() const
{
    std::vector<MenuEntry> entries;
    AddEntries(entries, m_items, -1);
    return entries;
}

} // namespace components
