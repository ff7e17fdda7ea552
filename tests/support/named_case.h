// Rows of a table of test cases, each named: a row's type derives from NamedCase, whose `name`
// is the row's first value, the case's part of the test's name and what a failure message shows
// of it. googletest finds the printer below through that base, so no test file can forget it.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace testing_support {

struct NamedCase {
    const char* name;
};

// Chosen over googletest's own printer, which would dump the case's bytes.
template <typename Case>
    requires std::derived_from<Case, NamedCase>
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Names the instantiated tests by their cases: INSTANTIATE_TEST_SUITE_P(..., ByName).
inline constexpr auto ByName = [](const auto& info) { return std::string(info.param.name); };

} // namespace testing_support
