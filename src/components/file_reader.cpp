#include "file_reader.h"

#include "errors.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace components {

namespace {

// A buffer left uninitialised, since the read fills it (std::make_unique_for_overwrite, which
// not every standard library has yet).
std::unique_ptr<unsigned char[]> UninitializedBytes(std::size_t size)
{
    return std::unique_ptr<unsigned char[]>(new unsigned char[size]);
}

} // namespace

FileContent ReadUntilEnd(const std::string& fileName, std::size_t expectedSize, std::int64_t maxBytes,
                         const std::function<std::size_t(unsigned char* buffer, std::size_t room)>& readSome)
{
    // The size is only a hint: the file may grow or shrink while it is read. One byte more
    // than expected lets the read that finds the end land without growing the buffer.
    const auto limit = static_cast<std::size_t>(maxBytes) + 1;
    std::size_t capacity = std::min(expectedSize + 1, limit);
    FileContent content{UninitializedBytes(capacity), 0};
    for (;;) {
        if (content.size == capacity) {
            if (capacity >= limit)
                break;
            const std::size_t grown = std::min(capacity * 2, limit);
            auto larger = UninitializedBytes(grown);
            std::copy_n(content.data.get(), content.size, larger.get());
            content.data = std::move(larger);
            capacity = grown;
        }
        const std::size_t count = readSome(content.data.get() + content.size, capacity - content.size);
        if (count == 0)
            break;
        content.size += count;
    }
    if (content.size > static_cast<std::size_t>(maxBytes))
        throw EStreamError(TooLargeMessage(fileName, -1, maxBytes));
    return content;
}

namespace {

std::string Quoted(const std::string& fileName)
{
    return "\"" + fileName + "\"";
}

} // namespace

std::string OpenErrorMessage(const std::string& fileName)
{
    return "Unable to open file " + Quoted(fileName);
}

std::string ReadErrorMessage(const std::string& fileName, const std::string& reason)
{
    return "Unable to read file " + Quoted(fileName) + ": " + reason;
}

std::string TooLargeMessage(const std::string& fileName, std::int64_t size, std::int64_t maxBytes)
{
    const std::string amount = size < 0 ? "more than " + std::to_string(maxBytes) + " bytes"
                                        : std::to_string(size) + " bytes; at most " + std::to_string(maxBytes);
    return "File " + Quoted(fileName) + " is too large for a picture (" + amount + ")";
}

} // namespace components
