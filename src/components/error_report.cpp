/*
 * Turns a raw message into the text of the error dialog.
 */
#include "error_report.h"

#include "backend.h"
#include "utf8.h"

namespace components {

std::string NormalizedErrorMessage(std::string_view message)
{
    // Bytes that are not valid UTF-8 are taken to be in the system code page.
    std::string normalized = IsValidUtf8(message) ? std::string(message) : SystemCodePageToUtf8(message);
    // back() needs a non-empty string.
    if (!normalized.empty() && normalized.back() != '.')
        normalized += '.';
    return normalized;
}

std::string ErrorReportText(std::string_view message)
{
    return NormalizedErrorMessage(message) + "\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
           + "Press Abort to kill the program.";
}

} // namespace components
