// The text of the central error report.
#pragma once

#include <string>
#include <string_view>

namespace components {

bool IsValidUtf8(std::string_view text);

// Reads bytes as Windows code page 1252, the code page this program assumes for messages that
// are not UTF-8; the five bytes it leaves undefined map to the C1 controls of the same value.
std::string Cp1252ToUtf8(std::string_view text);

// Reads bytes in the system's code page: on Windows its ANSI code page (CP_ACP), elsewhere
// Windows-1252. Defined beside the file reading of each operating system.
std::string SystemCodePageToUtf8(std::string_view text);

// The message as the report shows it: converted to UTF-8 where it is not, and ending with a
// full stop unless it is empty.
std::string NormalizedErrorMessage(std::string_view message);

// The dialog's whole text, lines separated by CR LF.
std::string ErrorReportText(std::string_view message);

} // namespace components
