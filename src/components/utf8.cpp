/*
 * Checks, writes and converts UTF-8 without keeping state between calls. Utf8SequenceLength
 * decodes one sequence and decides whether it is well formed; IsValidUtf8 walks a whole text by
 * the lengths it returns. Cp1252ToUtf8 turns each byte into a code point and leaves the encoding
 * to AppendUtf8. Malformed input shows in the return value, not as an exception.
 */
#include "utf8.h"

#include <array>
#include <cstdint>

namespace components {

std::size_t Utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, which also keeps text[k] below in
    // range.
    if (length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto continuation = static_cast<unsigned char>(text[k]);
        if ((continuation & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (continuation & 0x3F);
    }
    // Indexed by length. The bytes C0 80 decode to 0 with length 2, which is below 0x80, so this
    // overlong form is refused.
    static constexpr std::array<char32_t, 5> smallestOfLength{0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallestOfLength[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool IsValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    // Empty text never enters the loop and counts as valid.
    return true;
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into
        // the continuation.
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view text)
{
    // 0x80 to 0x9F; 0 marks the bytes the code page leaves undefined.
    static constexpr std::array<char16_t, 32> high{
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string result;
    // Only an estimate: byte 0x80 becomes U+20AC, which takes three bytes, and the string then
    // grows as needed.
    result.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t codePoint = byte;
        if (byte >= 0x80 && byte <= 0x9F && high[byte - 0x80] != 0)
            codePoint = high[byte - 0x80];
        AppendUtf8(result, codePoint);
    }
    return result;
}

} // namespace components
