/*
 * Holds the JSON reader to its rules from both sides. Accepted texts are parsed and written out
 * again, which shows what the value kept of them; refused texts must produce an exact message with
 * line and column. Each side is a table that feeds one parameterised test. The single tests cover
 * what the written text cannot show: which numbers count as integers, how members are found, and
 * how deep values may nest.
 */
#include "components/json.h"
#include "named_case.h"

#include <cstddef>
#include <gtest/gtest.h>

#include <string>

namespace {

namespace json = components::json;

// Well-formed texts and the compact text the value gives back.
struct Written : testing_support::NamedCase {
    std::string text;
    std::string dump;
};

class WellFormed : public testing::TestWithParam<Written> {};

TEST_P(WellFormed, ReadsTheValueAndWritesItBack)
{
    // An exact comparison, so the order of members and the spelling of numbers count as well as
    // the values.
    EXPECT_EQ(json::Parse(GetParam().text).Dump(), GetParam().dump);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WellFormed,
    testing::Values(
        Written{"Nested", " {\"a\" : [1, -2, true, false, null, {}], \"b\":{\"c\":[]}}\r\n",
                "{\"a\":[1,-2,true,false,null,{}],\"b\":{\"c\":[]}}"},
        Written{"MembersKeepTheirOrder", R"({"z": 1, "a": 2, "m": 3})", R"({"z":1,"a":2,"m":3})"},
        Written{"NumbersKeepTheirText", "[0, -0, 1.50, 2e3, -1E-2, 99999999999999999999]",
                "[0,-0,1.50,2e3,-1E-2,99999999999999999999]"},
        Written{"Escapes", R"(["\"\\\/\b\f\n\r\t", "\u00e4\u20AC", "\ud83d\ude00", "\u0001"])",
                "[\"\\\"\\\\/\\b\\f\\n\\r\\t\",\"\xC3\xA4\xE2\x82\xAC\",\"\xF0\x9F\x98\x80\",\"\\u0001\"]"},
        Written{"Utf8AsItStands", "\"Atmosph\xC3\xA4re \xE2\x80\x9E\xF0\x9F\x8C\x8D\"", "\"Atmosph\xC3\xA4re \xE2\x80\x9E\xF0\x9F\x8C\x8D\""}));

TEST(JsonValue, IntegersFitSixtyFourBitsAndNothingElseIsOne)
{
    // The first two are the limits of the 64-bit range and the third lies one above it. 1.0 and
    // 1e2 have whole values, but their spelling has a fraction or an exponent, and "1" is a
    // string.
    const json::Value values = json::Parse("[9223372036854775807, -9223372036854775808, 9223372036854775808, 1.0, 1e2, \"1\"]");
    const auto& items = values.Items();
    EXPECT_TRUE(items[0].IsInteger());
    EXPECT_EQ(items[0].Integer(), INT64_MAX);
    EXPECT_TRUE(items[1].IsInteger());
    EXPECT_EQ(items[1].Integer(), INT64_MIN);
    for (std::size_t i = 2; i < items.size(); ++i)
        EXPECT_FALSE(items[i].IsInteger()) << items[i].Dump();
}

TEST(JsonValue, FindsMembersOfObjectsOnly)
{
    const json::Value object = json::Parse(R"({"class": "TMemo", "Left": 4})");
    // Asserted because the result is dereferenced on the next line; a missing member gives null,
    // as "Top" shows.
    ASSERT_NE(object.Find("Left"), nullptr);
    EXPECT_EQ(object.Find("Left")->Integer(), 4);
    EXPECT_EQ(object.Find("Top"), nullptr);
    // An array that contains the text "Left" has no member of that name, and the search answers
    // null instead of throwing.
    EXPECT_EQ(json::Parse("[\"Left\"]").Find("Left"), nullptr);
}

// Malformed texts and the start of the message: where, and what.
struct Broken : testing_support::NamedCase {
    std::string text;
    std::string message;
};

class Malformed : public testing::TestWithParam<Broken> {};

TEST_P(Malformed, IsRefusedNamingLineColumnAndCause)
{
    try {
        json::Parse(GetParam().text);
        FAIL() << "accepted";
    } catch (const json::ParseError& error) {
        // Compares the complete message, not just its beginning.
        EXPECT_EQ(error.what(), GetParam().message);
    }
}

// Lines and columns count from 1. In "[1 2]" the 2 stands in column 4, and a text that breaks off
// is reported one past its last character, as column 5 for the four characters of UnclosedString.
// A lone surrogate is noticed only after its escape, which fills columns 2 to 7, hence column 8;
// bad UTF-8 is reported where its sequence starts. In "01" the 0 is already a whole value, so the
// 1 is surplus text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Malformed,
    testing::Values(
        Broken{"Empty", "", "line 1, column 1: unexpected end of the text"},
        Broken{"TextAfterTheValue", "{} {}", "line 1, column 4: unexpected text after the value"},
        Broken{"MissingComma", "[1 2]", "line 1, column 4: expected ']'"},
        Broken{"TrailingComma", "{\"a\": 1,\n}", "line 2, column 1: expected a member name in double quotes"},
        Broken{"MemberNamedTwice", "{\"a\": 1,\n \"a\": 2}", "line 2, column 2: the member \"a\" is named twice"},
        Broken{"UnclosedString", "\"abc", "line 1, column 5: a string without its closing quote"},
        Broken{"ControlCharacter", "\"a\nb\"", "line 1, column 3: a control character in a string"},
        Broken{"UnknownEscape", R"("\x")", "line 1, column 3: an unknown escape"},
        Broken{"ShortUnicodeEscape", R"("\u12")", "line 1, column 6: expected four hexadecimal digits"},
        Broken{"LoneHighSurrogate", R"("\ud83d")", "line 1, column 8: a high surrogate without a low one"},
        Broken{"LoneLowSurrogate", R"("\ude00")", "line 1, column 8: a low surrogate without a high one"},
        Broken{"InvalidUtf8", "\"\xC3\x28\"", "line 1, column 2: not UTF-8"},
        Broken{"OverlongUtf8", "\"\xC0\xAF\"", "line 1, column 2: not UTF-8"},
        Broken{"EncodedSurrogate", "\"\xED\xA0\x80\"", "line 1, column 2: not UTF-8"},
        Broken{"TruncatedUtf8", "\"\xE2\x82", "line 1, column 2: not UTF-8"},
        Broken{"LeadingZero", "01", "line 1, column 2: unexpected text after the value"},
        Broken{"BareMinus", "-", "line 1, column 2: expected a digit"},
        Broken{"NoFractionDigits", "1.", "line 1, column 3: expected a digit"},
        Broken{"MisspeltWord", "[tru]", "line 1, column 2: unexpected character"},
        Broken{"SingleQuotes", "{'a': 1}", "line 1, column 2: expected a member name in double quotes"},
        Broken{"TooDeep", std::string(101, '[') + std::string(101, ']'), "line 1, column 101: values nest too deep"}));

// The deepest nesting that is accepted. TooDeep above holds the other side with 101 arrays, so the
// two must change together.
TEST(JsonValue, NestsAHundredDeep)
{
    EXPECT_NO_THROW(json::Parse(std::string(100, '[') + std::string(100, ']')));
}

} // namespace
