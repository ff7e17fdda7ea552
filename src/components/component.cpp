/*
 * Keeps the components an object owns and finds them by name, linking each to its owner as it is
 * inserted.
 */
#include "component.h"

#include <utility>

namespace components {

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    // Popping from the back makes the order certain, which clearing the vector would not.
    while (!m_components.empty())
        m_components.pop_back();
}

TComponent& TComponent::InsertComponent(std::unique_ptr<TComponent> component)
{
    component->m_owner = this;
    m_components.push_back(std::move(component));
    return *m_components.back();
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    for (const auto& component : m_components) {
        if (component->Name() == name)
            return component.get();
    }
    return nullptr;
}

} // namespace components
