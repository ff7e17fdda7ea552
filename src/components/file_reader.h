// What every platform's ReadWholeFile() (backend.h) shares: the reading loop and the messages.
#pragma once

#include "backend.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace components {

// The part of ReadWholeFile that every platform shares: reads through `readSome` (which
// returns how many bytes it placed, 0 at the end, and throws on failure) into a buffer sized
// for `expectedSize` bytes, growing it when the file turns out longer. Throws EStreamError when
// more than maxBytes arrive.
FileContent ReadUntilEnd(const std::string& fileName, std::size_t expectedSize, std::int64_t maxBytes,
                         const std::function<std::size_t(unsigned char* buffer, std::size_t room)>& readSome);

// The messages every platform gives. `size` < 0: the file grew past the limit while it was read.
std::string OpenErrorMessage(const std::string& fileName);
std::string ReadErrorMessage(const std::string& fileName, const std::string& reason);
std::string TooLargeMessage(const std::string& fileName, std::int64_t size, std::int64_t maxBytes);

} // namespace components
