// Reading a whole file into memory, the one place that touches the operating system's files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace components {

// A whole file's bytes, in a buffer that was never filled with anything else first.
struct FileContent {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
    std::span<const unsigned char> Bytes() const { return {data.get(), size}; }
};

// Reads the whole regular file `fileName` (relative names resolve against the current
// directory). Throws EFOpenError when it cannot be opened or is not a regular file, and
// EStreamError when it is larger than maxBytes or a read fails. The file is closed before
// the function returns or throws.
FileContent ReadWholeFile(const std::string& fileName, std::int64_t maxBytes);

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
