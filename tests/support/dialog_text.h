// The error dialog's whole text when mars.png cannot be opened, written once for every test
// that reads it back: lines separated by CR LF, as the layer hands it to a backend.
#pragma once

#include <string>

namespace testing_support {

inline const std::string MissingMarsDialogText = "Unable to open file \"mars.png\".\r\n\r\n"
                                                 "Press OK to ignore and risk data corruption.\r\n"
                                                 "Press Abort to kill the program.";

// The same text with the LF line breaks of a toolkit that uses them.
inline std::string WithLfBreaks(std::string text)
{
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

} // namespace testing_support
