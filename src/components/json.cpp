/*
 * Turns JSON text into a tree of Values and writes such a tree back as compact text. Parser is a
 * recursive descent over one cursor, m_at: Any() picks a reader by the next character, and the
 * object and array readers call Any() again one level deeper. Each reader leaves the cursor just
 * behind what it took; the space around a value is skipped by the callers of Any(). Malformed text
 * ends the parse through Fail(), which reports the cursor's place, so some readers step back
 * before calling it.
 */
#include "json.h"

#include "utf8.h"

#include <algorithm>
#include <charconv>

namespace components::json {

namespace {

// Parsing recurses once per level, so this bounds the stack it takes. The root has depth 0: 100
// nested arrays pass, the innermost at depth 99, and a value inside that one fails.
constexpr int MaxDepth = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    Value Document()
    {
        SkipSpace();
        Value value = Any(0);
        SkipSpace();
        if (m_at != m_text.size())
            Fail("unexpected text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        int line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < m_at && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        throw ParseError("line " + std::to_string(line) + ", column " + std::to_string(m_at - lineStart + 1) + ": "
                         + what);
    }

    bool AtEnd() const { return m_at >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }

    void SkipSpace()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++m_at;
    }

    // At the end of the text Peek() gives '\0', which no caller expects.
    void Expect(char c)
    {
        if (Peek() != c)
            Fail(std::string("expected '") + c + "'");
        ++m_at;
    }

    Value Any(int depth)
    {
        if (depth >= MaxDepth)
            Fail("values nest too deep");
        if (AtEnd())
            Fail("unexpected end of the text");
        switch (Peek()) {
        case '{': return ObjectValue(depth);
        case '[': return ArrayValue(depth);
        case '"': return Value(String());
        case 't': Word("true"); return Value(true);
        case 'f': Word("false"); return Value(false);
        case 'n': Word("null"); return Value();
        default:
            if (Peek() == '-' || IsDigit(Peek()))
                return Value(NumberValue());
            Fail("unexpected character");
        }
    }

    // Any() chose by the first letter alone; the rest is compared here. A text cut short gives a
    // shorter substr() and so a mismatch. What follows the word is left to the caller: "truex"
    // fails at the x.
    void Word(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word)
            Fail("unexpected character");
        m_at += word.size();
    }

    // The entries of an object or an array after its opening bracket, separated by commas, up
    // to the `close` bracket; `entry` reads one.
    template <typename ReadEntry>
    void Entries(char close, ReadEntry entry)
    {
        SkipSpace();
        // An empty list ends here, so in the loop below a comma must be followed by an entry:
        // "[1,]" fails when Any() meets the bracket.
        if (Peek() == close) {
            ++m_at;
            return;
        }
        for (;;) {
            SkipSpace();
            entry();
            SkipSpace();
            if (Peek() != ',')
                break;
            ++m_at;
        }
        Expect(close);
    }

    Value ObjectValue(int depth)
    {
        Expect('{');
        Object members;
        Entries('}', [&] {
            if (Peek() != '"')
                Fail("expected a member name in double quotes");
            const std::size_t nameAt = m_at;
            std::string name = String();
            if (std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.first == name; })) {
                m_at = nameAt;
                Fail("the member \"" + name + "\" is named twice");
            }
            SkipSpace();
            Expect(':');
            SkipSpace();
            members.emplace_back(std::move(name), Any(depth + 1));
        });
        return Value(std::move(members));
    }

    Value ArrayValue(int depth)
    {
        Expect('[');
        Array items;
        Entries(']', [&] { items.push_back(Any(depth + 1)); });
        return Value(std::move(items));
    }

    Number NumberValue()
    {
        const std::size_t start = m_at;
        if (Peek() == '-')
            ++m_at;
        // A leading zero stands alone: of "01" this takes the 0, and the 1 is refused by whoever
        // reads on.
        if (Peek() == '0') {
            ++m_at;
        } else if (IsDigit(Peek())) {
            while (IsDigit(Peek()))
                ++m_at;
        } else {
            Fail("expected a digit");
        }
        bool integral = true;
        if (Peek() == '.') {
            integral = false;
            ++m_at;
            if (!IsDigit(Peek()))
                Fail("expected a digit");
            while (IsDigit(Peek()))
                ++m_at;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integral = false;
            ++m_at;
            if (Peek() == '+' || Peek() == '-')
                ++m_at;
            if (!IsDigit(Peek()))
                Fail("expected a digit");
            while (IsDigit(Peek()))
                ++m_at;
        }
        Number number{std::string(m_text.substr(start, m_at - start)), false, 0};
        if (integral) {
            // For a number beyond 64 bits, such as 9223372036854775808, from_chars reports an
            // error: integral stays false and integer 0, while the text is kept. 1.0 and 1e2 do
            // not get here, so they are no integers either.
            const char* first = number.text.data();
            const char* last = first + number.text.size();
            const auto [end, error] = std::from_chars(first, last, number.integer);
            number.integral = error == std::errc() && end == last;
        }
        return number;
    }

    unsigned Hex4()
    {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Peek();
            unsigned digit;
            if (IsDigit(c))
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("expected four hexadecimal digits");
            code = code * 16 + digit;
            ++m_at;
        }
        return code;
    }

    // The code point of an escape after its backslash and 'u'; a surrogate pair makes one.
    unsigned Escaped()
    {
        const unsigned code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF)
            Fail("a low surrogate without a high one");
        if (code < 0xD800 || code > 0xDBFF)
            return code;
        if (m_text.substr(m_at, 2) != "\\u")
            Fail("a high surrogate without a low one");
        m_at += 2;
        const unsigned low = Hex4();
        if (low < 0xDC00 || low > 0xDFFF)
            Fail("a high surrogate without a low one");
        // Each half carries ten bits, and the pair counts from 0x10000. For D83D DE00, 0x3D << 10
        // is 0xF400, the low half adds 0x200, and the sum is 0x1F600.
        return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }

    // One UTF-8 sequence of the text, checked.
    void CopyUtf8(std::string& out)
    {
        const std::size_t length = Utf8SequenceLength(m_text.substr(m_at));
        if (length == 0)
            Fail("not UTF-8");
        out.append(m_text.substr(m_at, length));
        m_at += length;
    }

    std::string String()
    {
        Expect('"');
        std::string out;
        for (;;) {
            if (AtEnd())
                Fail("a string without its closing quote");
            const char c = Peek();
            if (c == '"') {
                ++m_at;
                return out;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("a control character in a string");
            if (c != '\\') {
                CopyUtf8(out);
                continue;
            }
            ++m_at;
            const char kind = Peek();
            ++m_at;
            switch (kind) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': AppendUtf8(out, Escaped()); break;
            default:
                // Back onto the character after the backslash, so that the message points at it.
                // When the text ends right after the backslash, kind is '\0' and the cursor stands
                // one past the end; this brings it back to the end.
                --m_at;
                Fail("an unknown escape");
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

void DumpString(std::string& out, const std::string& text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                const char* digits = "0123456789abcdef";
                out += "\\u00";
                out += digits[(c >> 4) & 0xF];
                out += digits[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void DumpValue(std::string& out, const Value& value)
{
    if (value.IsBoolean()) {
        out += value.Boolean() ? "true" : "false";
    } else if (value.IsString()) {
        DumpString(out, value.Text());
    } else if (value.IsArray()) {
        out += '[';
        for (std::size_t i = 0; i < value.Items().size(); ++i) {
            if (i)
                out += ',';
            DumpValue(out, value.Items()[i]);
        }
        out += ']';
    } else if (value.IsObject()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.Members()) {
            if (!first)
                out += ',';
            first = false;
            DumpString(out, key);
            out += ':';
            DumpValue(out, member);
        }
        out += '}';
    } else if (const std::string* number = value.NumberText()) {
        // Written from the kept text, so 1.50 stays 1.50 and digits beyond 64 bits survive.
        out += *number;
    } else {
        out += "null";
    }
}

} // namespace

// Searches the members in order. A member that holds null gives a pointer to that null Value, a
// missing one a null pointer. The result points into this Value, so it must not outlive it.
const Value* Value::Find(std::string_view key) const
{
    if (!IsObject())
        return nullptr;
    for (const auto& [name, member] : Members()) {
        if (name == key)
            return &member;
    }
    return nullptr;
}

std::string Value::Dump() const
{
    std::string out;
    DumpValue(out, *this);
    return out;
}

Value Parse(std::string_view text)
{
    // The result holds its own copies of names, strings and numbers, so the text is needed only
    // during this call.
    return Parser(text).Document();
}

} // namespace components::json
