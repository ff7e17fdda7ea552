// A small JSON reader for the stored form descriptions: values as they stand in the text, with
// an object's members in their order. Numbers keep their text, so that a message can quote
// them exactly; those without fraction or exponent that fit 64 bits are integers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace components::json {

class Value;

struct Number {
    std::string text;
    bool integral = false; // then `integer` holds it
    std::int64_t integer = 0;
};

using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
using Object = std::vector<Member>;

class Value {
public:
    Value() = default; // null
    explicit Value(bool boolean) : m_data(boolean) {}
    explicit Value(Number number) : m_data(std::move(number)) {}
    explicit Value(std::string text) : m_data(std::move(text)) {}
    explicit Value(Array array) : m_data(std::move(array)) {}
    explicit Value(Object object) : m_data(std::move(object)) {}

    bool IsBoolean() const { return std::holds_alternative<bool>(m_data); }
    bool IsInteger() const { return IsNumber() && Numeric().integral; }
    bool IsString() const { return std::holds_alternative<std::string>(m_data); }
    bool IsArray() const { return std::holds_alternative<Array>(m_data); }
    bool IsObject() const { return std::holds_alternative<Object>(m_data); }

    // Each of these expects the value to be of its kind.
    bool Boolean() const { return std::get<bool>(m_data); }
    std::int64_t Integer() const { return Numeric().integer; }
    const std::string& Text() const { return std::get<std::string>(m_data); }
    const Array& Items() const { return std::get<Array>(m_data); }
    const Object& Members() const { return std::get<Object>(m_data); }

    // A number as it stands in the text, or null for a value of another kind.
    const std::string* NumberText() const { return IsNumber() ? &Numeric().text : nullptr; }

    // The member `key` of an object, or null when it has none (or is no object).
    const Value* Find(std::string_view key) const;

    // The value as compact JSON text.
    std::string Dump() const;

private:
    bool IsNumber() const { return std::holds_alternative<Number>(m_data); }
    const Number& Numeric() const { return std::get<Number>(m_data); }

    std::variant<std::monostate, bool, Number, std::string, Array, Object> m_data;
};

// Malformed text: the message names the line and column (from 1) and what is wrong there.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one value `text` holds. Strings must be valid UTF-8 (escapes included), an object must
// not name a member twice, and values nest at most 100 deep.
Value Parse(std::string_view text);

} // namespace components::json
