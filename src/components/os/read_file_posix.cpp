// POSIX file reading. O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
// descriptor is checked to be a regular file before a single byte is read.
#include "components/errors.h"
#include "components/file_reader.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace components {

namespace {

// Opens a file, refuses it unless it is a regular file of at most maxBytes, and hands ReadUntilEnd
// a callback that fetches the bytes. The descriptor is owned by a local guard that outlives the
// callback, so it is closed on return and on each throw alike.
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

} // namespace

FileContent ReadWholeFile(const std::string& fileName, std::int64_t maxBytes)
{
    const std::string openError = OpenErrorMessage(fileName);
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        throw EFOpenError(openError);

    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throw EFOpenError(openError);
    if (!S_ISREG(status.st_mode))
        throw EFOpenError(openError + ": it is not a regular file");
    // A file of exactly maxBytes still passes; only a larger one is refused.
    if (status.st_size > maxBytes)
        throw EStreamError(TooLargeMessage(fileName, status.st_size, maxBytes));

    return ReadUntilEnd(fileName, static_cast<std::size_t>(status.st_size), maxBytes,
                        [&](unsigned char* buffer, std::size_t room) {
                            for (;;) {
                                // This may deliver fewer bytes than room; 0 means the end of the
                                // file.
                                const ssize_t count = ::read(file.get(), buffer, room);
                                if (count >= 0)
                                    return static_cast<std::size_t>(count);
                                // EINTR means a signal arrived before any byte was read, so the
                                // same read is tried again.
                                if (errno != EINTR)
                                    throw EStreamError(ReadErrorMessage(fileName, std::strerror(errno)));
                            }
                        });
}

} // namespace components
