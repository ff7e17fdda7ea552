// The text of the central error report.
#pragma once

#include <string>
#include <string_view>

namespace components {

// The message as the report shows it: converted to UTF-8 where it is not, and ending with a
// full stop unless it is empty.
std::string NormalizedErrorMessage(std::string_view message);

// The dialog's whole text, lines separated by CR LF.
std::string ErrorReportText(std::string_view message);

} // namespace components
