#include "resources.h"

#include <map>
#include <utility>

namespace components {

namespace {

// Function-local so that registrations from other files' static initialisers find it built.
std::map<std::string, Resource>& Registry()
{
    static std::map<std::string, Resource> registry;
    return registry;
}

} // namespace

void RegisterResource(const std::string& name, Resource resource)
{
    Registry()[name] = std::move(resource);
}

std::optional<Resource> FindResource(const std::string& name)
{
    const auto found = Registry().find(name);
    if (found == Registry().end())
        return std::nullopt;
    return found->second;
}

} // namespace components
