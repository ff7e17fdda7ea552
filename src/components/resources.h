// Named resources compiled into the program: form descriptions (named after their form class)
// and the icon "MAINICON". Generated sources register them before main() runs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace components {

using ResourceData = std::span<const unsigned char>;

struct Resource {
    ResourceData data;
    std::string sourceFile; // the file it was made from, for messages about its content
};

void RegisterResource(const std::string& name, Resource resource);
std::optional<Resource> FindResource(const std::string& name);

inline std::string_view AsText(ResourceData data)
{
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

struct ResourceRegistration {
    ResourceRegistration(const char* name, ResourceData data, const char* sourceFile)
    {
        RegisterResource(name, {data, sourceFile});
    }
};

} // namespace components
