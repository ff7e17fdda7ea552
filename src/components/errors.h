// The layer's exceptions. Every message is UTF-8 and is shown to the user as it stands
// by the central error report of TApplication.
#pragma once

#include <stdexcept>
#include <string>

namespace components {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A stream could not be created or read.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened; the message names the file as it was passed.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A stored resource (form description, icon) was not found.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// A stored form description names something the layer or the form class does not know.
class EFormDescriptionError : public Exception {
public:
    using Exception::Exception;
};

// A picture's format is unknown or its data cannot be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

} // namespace components
