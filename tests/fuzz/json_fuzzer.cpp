// Feeds arbitrary bytes to the JSON reader of the form descriptions. The only acceptable failure
// is its ParseError; a text it reads must come back as the same value when its compact form is
// read again.
#include "components/json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace json = components::json;
    std::string written;
    try {
        written = json::Parse(std::string_view(reinterpret_cast<const char*>(data), size)).Dump();
    } catch (const json::ParseError&) {
        return 0;
    }
    if (json::Parse(written).Dump() != written)
        std::abort();
    return 0;
}
