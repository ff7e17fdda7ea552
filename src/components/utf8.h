// UTF-8, the encoding of all text inside the program: checking it, encoding code points, and
// reading Windows-1252 into it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace components {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 where there is
// none there: no overlong forms, surrogates or code points above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text);

bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 form of a code point up to U+10FFFF.
void AppendUtf8(std::string& out, char32_t codePoint);

// Reads bytes as Windows code page 1252, the code page this program assumes for messages that
// are not UTF-8; the five bytes it leaves undefined map to the C1 controls of the same value.
std::string Cp1252ToUtf8(std::string_view text);

} // namespace components
