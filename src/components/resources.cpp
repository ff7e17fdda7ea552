#include "resources.h"

#include <map>

namespace components {

namespace {

// Function-local so that registrations from other files' static initialisers find it built.
std::map<std::string, ResourceData>& Registry()
{
    static std::map<std::string, ResourceData> registry;
    return registry;
}

} // namespace

void RegisterResource(const std::string& name, ResourceData data)
{
    Registry()[name] = data;
}

std::optional<ResourceData> FindResource(const std::string& name)
{
    const auto found = Registry().find(name);
    if (found == Registry().end())
        return std::nullopt;
    return found->second;
}

} // namespace components
