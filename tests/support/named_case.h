// One row of a table of test cases, named: the name is the case's part of the test's name and
// what a failure message shows of it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>

namespace testing_support {

struct NamedCase {
    const char* name;
};

// Chosen over googletest's own printer, which would dump the case's bytes.
template <typename Case>
    requires std::is_base_of_v<NamedCase, Case>
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Names the instantiated tests by their cases: INSTANTIATE_TEST_SUITE_P(..., ByName).
inline constexpr auto ByName = [](const auto& info) { return std::string(info.param.name); };

} // namespace testing_support
