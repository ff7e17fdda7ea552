// One row of a table of test cases, named: the name is the case's part of the test's name and
// what a failure message shows of it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testing_support {

struct NamedCase {
    const char* name;
};

inline void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }

// Names the instantiated tests by their cases: INSTANTIATE_TEST_SUITE_P(..., ByName).
inline constexpr auto ByName = [](const auto& info) { return std::string(info.param.name); };

} // namespace testing_support
