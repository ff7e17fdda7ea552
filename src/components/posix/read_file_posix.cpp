// POSIX file reading. O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
// descriptor is checked to be a regular file before a single byte is read.
#include "../errors.h"
#include "../file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace components {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string Quoted(const std::string& fileName)
{
    return "\"" + fileName + "\"";
}

} // namespace

FileContent ReadWholeFile(const std::string& fileName, std::int64_t maxBytes)
{
    const std::string openError = "Unable to open file " + Quoted(fileName);
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        throw EFOpenError(openError);

    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throw EFOpenError(openError);
    if (!S_ISREG(status.st_mode))
        throw EFOpenError(openError + ": it is not a regular file");
    if (status.st_size > maxBytes) {
        throw EStreamError("File " + Quoted(fileName) + " is too large for a picture ("
                           + std::to_string(status.st_size) + " bytes; at most "
                           + std::to_string(maxBytes) + ")");
    }

    // The size is only a hint: the file may grow or shrink while it is read. One byte more
    // than expected lets the read that finds the end land without growing the buffer.
    const auto limit = static_cast<std::size_t>(maxBytes) + 1;
    std::size_t capacity = static_cast<std::size_t>(status.st_size) + 1;
    FileContent content{std::make_unique_for_overwrite<unsigned char[]>(capacity), 0};
    for (;;) {
        if (content.size == capacity) {
            if (capacity >= limit)
                break;
            const std::size_t grown = std::min(capacity * 2, limit);
            auto larger = std::make_unique_for_overwrite<unsigned char[]>(grown);
            std::copy_n(content.data.get(), content.size, larger.get());
            content.data = std::move(larger);
            capacity = grown;
        }
        const ssize_t count = ::read(file.get(), content.data.get() + content.size, capacity - content.size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw EStreamError("Unable to read file " + Quoted(fileName) + ": " + std::strerror(errno));
        }
        if (count == 0)
            break;
        content.size += static_cast<std::size_t>(count);
    }
    if (content.size > static_cast<std::size_t>(maxBytes)) {
        throw EStreamError("File " + Quoted(fileName) + " is too large for a picture (more than "
                           + std::to_string(maxBytes) + " bytes)");
    }
    return content;
}

} // namespace components
