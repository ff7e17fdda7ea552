// Rows of a table of test cases named by their first member, `const char* name`: the name is
// the case's part of the test's name and what a failure message shows of it. A test file that
// has such rows says `using testing_support::PrintTo;` beside them.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace testing_support {

template <typename Case>
concept NamedCase = requires(const Case& c) {
    { c.name } -> std::convertible_to<const char*>;
};

// Chosen over googletest's own printer, which would dump the case's bytes.
template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Names the instantiated tests by their cases: INSTANTIATE_TEST_SUITE_P(..., ByName).
inline constexpr auto ByName = [](const auto& info) { return std::string(info.param.name); };

} // namespace testing_support
