// Win32 file reading: opened for reading with others allowed to read but not to write, so a
// file that someone holds open for writing cannot be opened; only disk files are read.
#include "components/errors.h"
#include "components/file_reader.h"
#include "win32_text.h"

#include <algorithm>
#include <cstddef>

namespace components {

namespace {

// Opens an existing file, checks that it is on disk and no larger than maxBytes, and gives
// ReadUntilEnd a callback built on ReadFile. A local guard owns the handle for the whole read, so
// returning and throwing both close it.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

} // namespace

FileContent ReadWholeFile(const std::string& fileName, std::int64_t maxBytes)
{
    const std::string openError = OpenErrorMessage(fileName);
    FileHandle file(CreateFileW(Widen(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
    if (file.get() == INVALID_HANDLE_VALUE)
        throw EFOpenError(openError);
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        throw EFOpenError(openError + ": it is not a regular file");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        throw EFOpenError(openError);
    if (size.QuadPart > maxBytes)
        throw EStreamError(TooLargeMessage(fileName, size.QuadPart, maxBytes));

    return ReadUntilEnd(fileName, static_cast<std::size_t>(size.QuadPart), maxBytes,
                        [&](unsigned char* buffer, std::size_t room) {
                            DWORD count = 0;
                            // ReadFile takes a 32-bit count, while room can be 64 bits wide.
                            // Uncapped, a room of exactly 4 GiB would be cut to 0 and read
                            // nothing; with the cap it asks for 1 GiB.
                            const auto wanted = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
                            if (!ReadFile(file.get(), buffer, wanted, &count, nullptr))
                                throw EStreamError(ReadErrorMessage(fileName, SystemMessage(GetLastError())));
                            // Success with a count of 0 means the end of the file.
                            return static_cast<std::size_t>(count);
                        });
}

} // namespace components
