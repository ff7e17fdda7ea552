// Windows' own messages that are not UTF-8 are in its ANSI code page.
#include "components/backend.h"
#include "components/utf8.h"
#include "win32_text.h"

namespace components {

std::string SystemCodePageToUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return Cp1252ToUtf8(text);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return Narrow(wide);
}

} // namespace components
