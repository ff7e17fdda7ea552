// Reading a whole file into memory, the one place that touches the operating system's files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace components {

// Reads the whole regular file `fileName` (relative names resolve against the current
// directory). Throws EFOpenError when it cannot be opened or is not a regular file, and
// EStreamError when it is larger than maxBytes or a read fails. The file is closed before
// the function returns or throws.
std::vector<unsigned char> ReadWholeFile(const std::string& fileName, std::int64_t maxBytes);

} // namespace components
