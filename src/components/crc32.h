// The CRC-32 that PNG chunks (and zlib) carry.
#pragma once

#include <cstdint>
#include <span>

namespace components {

std::uint32_t Crc32(std::span<const unsigned char> bytes);

} // namespace components
