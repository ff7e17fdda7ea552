// Named resources compiled into the program: form descriptions (named after their form class)
// and the icon "MAINICON". Generated sources register them before main() runs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace components {

using ResourceData = std::span<const unsigned char>;

void RegisterResource(const std::string& name, ResourceData data);
std::optional<ResourceData> FindResource(const std::string& name);

inline std::string_view AsText(ResourceData data)
{
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

struct ResourceRegistration {
    ResourceRegistration(const char* name, ResourceData data) { RegisterResource(name, data); }
};

} // namespace components
