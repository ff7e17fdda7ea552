// Elsewhere than on Windows there is no system code page for old 8-bit messages; this program
// takes Windows-1252 for them.
#include "components/backend.h"
#include "components/utf8.h"

namespace components {

std::string SystemCodePageToUtf8(std::string_view text)
{
    return Cp1252ToUtf8(text);
}

} // namespace components
