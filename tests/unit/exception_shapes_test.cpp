// Exceptions thrown through functions of every shape the optimiser makes of ordinary code, each
// caught by its caller. Every error the program shows travels this way, and on 32-bit Windows
// whether a throw is caught has depended on how the optimiser laid out the functions it crosses
// (tests/win32/check_unwind.py checks the layout itself).
#include "named_case.h"

#include <cstddef>
#include <exception>
#include <gtest/gtest.h>
#include <utility>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// A small reader of nested lists in the shape that once ended in terminate(): a variant whose
// reset is cloned, a [[noreturn]] member that throws from its cold part, recursion.
struct Node;
using NodeValue = std::variant<std::monostate, bool, std::string, std::vector<Node>>;
struct Node {
    NodeValue value;
};

class ListReader {
public:
    explicit ListReader(std::string_view text) : m_text(text) {}

    Node Read(int depth)
    {
        if (depth > 8)
            Fail("too deep");
        if (m_at >= m_text.size())
            Fail("the end of the text");
        Node node;
        switch (m_text[m_at]) {
        case '[': {
            ++m_at;
            std::vector<Node> items;
            while (m_at < m_text.size() && m_text[m_at] != ']')
                items.push_back(Read(depth + 1));
            if (m_at == m_text.size())
                Fail("a list without its end");
            ++m_at;
            node.value = std::move(items);
            break;
        }
        case 't': ++m_at; node.value = true; break;
        case '"':
            if (m_at + 1 == m_text.size())
                Fail("a quote without its letter");
            node.value = std::string(1, m_text[m_at + 1]);
            m_at += 2;
            break;
        default: Fail("an unknown character");
        }
        return node;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error("at " + std::to_string(m_at) + ": " + what);
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

std::size_t ReadList(std::string_view text) { return ListReader(text).Read(0).value.index(); }

[[noreturn, gnu::noinline]] void Throw(const std::string& message) { throw std::runtime_error(message); }

// A call that does not return, as the last thing a function does.
[[gnu::noinline]] void EndsInThrow(int code) { Throw("ended in a throw " + std::to_string(code)); }

// Clones: a constant argument (constprop) and an argument the body never reads (isra) let the
// optimiser make specialised copies of a function that is not inlined.
[[gnu::noinline]] int Scaled(int value, int factor, const std::string& unused)
{
    if (value * factor > 100)
        Throw("too large: " + std::to_string(value * factor));
    return value * factor + static_cast<int>(unused.empty());
}
int ScaledTwice(int value) { return Scaled(value, 2, {}) + Scaled(value + 1, 2, {}); }

// A frame the stack protector guards: a local array whose address escapes.
[[gnu::noinline]] int Copied(const char* text)
{
    char buffer[64];
    std::strncpy(buffer, text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const std::size_t length = std::strlen(buffer);
    if (length > 10)
        Throw(std::string("copied ") + buffer);
    return static_cast<int>(length);
}

// A throw on a branch marked unlikely, which the optimiser moves to the function's cold part.
[[gnu::noinline]] int Checked(int value)
{
    if (value < 0) [[unlikely]]
        throw std::invalid_argument("negative: " + std::to_string(value));
    return value + 1;
}

struct ThrowCase : testing_support::NamedCase {
    std::function<void()> run;
    const char* message;
};

class ExceptionShapes : public testing::TestWithParam<ThrowCase> {};

TEST_P(ExceptionShapes, AreCaughtByTheirCaller)
{
    const ThrowCase& c = GetParam();
    std::string caught;
    try {
        c.run();
    } catch (const std::exception& e) {
        caught = e.what();
    }
    EXPECT_EQ(caught, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    EveryShape, ExceptionShapes,
    testing::Values(
        ThrowCase{"ReaderAtTheEnd", [] { ReadList(""); }, "at 0: the end of the text"},
        ThrowCase{"ReaderInARecursion", [] { ReadList("[t[t\"a"); }, "at 6: a list without its end"},
        ThrowCase{"ReaderAtAnUnknownCharacter", [] { ReadList("[t?]"); }, "at 2: an unknown character"},
        ThrowCase{"ReaderTooDeep", [] { ReadList("[[[[[[[[[[t]]]]]]]]]]"); }, "at 9: too deep"},
        ThrowCase{"NoReturnAtTheEnd", [] { EndsInThrow(7); }, "ended in a throw 7"},
        ThrowCase{"Clone", [] { ScaledTwice(50); }, "too large: 102"},
        ThrowCase{"StackProtectedFrame", [] { Copied("a text longer than ten"); }, "copied a text longer than ten"},
        ThrowCase{"ColdBranch", [] { Checked(-3); }, "negative: -3"},
        ThrowCase{"Lambda", [] { [](int v) { if (v) Throw("from a lambda"); }(1); }, "from a lambda"},
        ThrowCase{"ThroughAStdFunction",
                  [] {
                      std::function<int(int)> f = [](int v) { return Checked(v); };
                      f(-1);
                  },
                  "negative: -1"}),
    testing_support::ByName);

TEST(ExceptionShapes, LeaveNormalCallsAlone)
{
    EXPECT_EQ(ReadList("[t[\"a]]"), 3u);
    EXPECT_EQ(ScaledTwice(10), 2 * 10 + 1 + 2 * 11 + 1);
    EXPECT_EQ(Copied("short"), 5);
    EXPECT_EQ(Checked(1), 2);
}

} // namespace
