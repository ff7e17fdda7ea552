/*
 * Computes the checksum a byte at a time from a table built on the first call.
 */
#include "crc32.h"

#include <array>

namespace components {

std::uint32_t Crc32(std::span<const unsigned char> bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // One step per bit, lowest first; a set bit shifted out folds in the reversed
            // polynomial.
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    // Empty input gives 0.
    return crc ^ 0xFFFFFFFFu;
}

} // namespace components
