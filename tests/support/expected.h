// What the program must show, read from tests/expected.json, the one place where the tests of
// every language find it written out (the build puts the file's text into each test program):
// the planets' figures and texts, the window's caption and places, the error dialog's text.
#pragma once

#include "components/json.h"
#include "expected_json.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// A place in the window's client area, in logical pixels.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0; // 0 where the file gives none
    int height = 0;
};

struct ExpectedPlanet {
    std::string name;
    int diameter;    // km
    int temperature; // °C
    std::string pictureFile;
    std::vector<std::string> informationLines;

    // The memo's whole text after Information: each line followed by CR LF.
    std::string Information() const { return Joined(informationLines.size()); }
    // Its first lines: the diameter and the temperature, each followed by an empty line.
    std::string InformationHead() const { return Joined(4); }
    // The line after them.
    const std::string& Description() const { return informationLines.at(4); }

private:
    std::string Joined(std::size_t lines) const
    {
        std::string text;
        for (std::size_t i = 0; i < lines; ++i)
            text += informationLines.at(i) + "\r\n";
        return text;
    }
};

// The role of each control for a screen reader, in the file's words ("text box", "graphic"),
// which each platform's probe reads in its own terms.
struct ScreenReaderRoles {
    std::string memo;
    std::string name;
    std::string picture;
    std::string dialog;
    std::string symbol;
    std::string symbolName;
    std::string dialogText;
    std::string buttons;
};

struct Expectations {
    std::string caption;
    Place window; // left, top, and the client area's width and height
    Place memo;
    Place picture; // the empty picture box
    Place name;
    Place credit;
    Place background; // a point of the window's own background
    std::string creditText;
    std::vector<std::string> commands; // each planet's menu, in order
    std::string endCommand;
    std::vector<ExpectedPlanet> planets; // in menu order
    std::string missingMarsCaption;
    std::string missingMarsText; // lines separated by CR LF, as the layer hands it to a backend
    std::vector<std::string> missingMarsButtons;
    ScreenReaderRoles screenReader;
};

namespace expected_detail {

using components::json::Value;

inline const Value& Member(const Value& object, const char* key)
{
    const Value* value = object.Find(key);
    if (!value)
        throw std::runtime_error(std::string("tests/expected.json: no member \"") + key + "\"");
    return *value;
}

inline int Number(const Value& object, const char* key)
{
    const Value& value = Member(object, key);
    if (!value.IsInteger())
        throw std::runtime_error(std::string("tests/expected.json: \"") + key + "\" is no integer");
    return static_cast<int>(value.Integer());
}

inline std::vector<std::string> Texts(const Value& array)
{
    std::vector<std::string> texts;
    for (const Value& item : array.Items())
        texts.push_back(item.Text());
    return texts;
}

inline Place PlaceOf(const Value& place, bool sized = false)
{
    Place result{Number(place, "left"), Number(place, "top")};
    if (sized) {
        result.width = Number(place, "width");
        result.height = Number(place, "height");
    }
    return result;
}

inline Expectations Read()
{
    const Value file = components::json::Parse(ExpectedJson);
    const Value& window = Member(file, "window");
    const Value& places = Member(file, "places");
    Expectations e;
    e.caption = Member(window, "caption").Text();
    e.window = {Number(window, "left"), Number(window, "top"), Number(window, "clientWidth"),
                Number(window, "clientHeight")};
    e.memo = PlaceOf(Member(places, "memo"), true);
    e.picture = PlaceOf(Member(places, "picture"), true);
    e.name = PlaceOf(Member(places, "name"));
    e.credit = PlaceOf(Member(places, "credit"));
    e.background = PlaceOf(Member(places, "background"));
    e.creditText = Member(file, "credit").Text();
    e.commands = Texts(Member(file, "commands"));
    e.endCommand = Member(file, "end").Text();
    for (const Value& planet : Member(file, "planets").Items())
        e.planets.push_back({Member(planet, "name").Text(), Number(planet, "diameter"),
                             Number(planet, "temperature"), Member(planet, "picture").Text(),
                             Texts(Member(planet, "information"))});
    const Value& dialog = Member(file, "missingMars");
    e.missingMarsCaption = Member(dialog, "caption").Text();
    const std::vector<std::string> lines = Texts(Member(dialog, "text"));
    for (std::size_t i = 0; i < lines.size(); ++i)
        e.missingMarsText += (i ? "\r\n" : "") + lines[i];
    e.missingMarsButtons = Texts(Member(dialog, "buttons"));
    const Value& reader = Member(file, "screenReader");
    const auto roleOf = [](const Value& control) { return Member(control, "role").Text(); };
    const Value& alert = Member(reader, "dialog");
    e.screenReader = {roleOf(Member(reader, "memo")), roleOf(Member(reader, "name")), roleOf(Member(reader, "picture")),
                      roleOf(alert), roleOf(Member(alert, "symbol")), Member(Member(alert, "symbol"), "name").Text(),
                      roleOf(Member(alert, "text")), roleOf(Member(alert, "buttons"))};
    return e;
}

} // namespace expected_detail

// The file's contents, read at the first call.
inline const Expectations& Expected()
{
    static const Expectations expectations = expected_detail::Read();
    return expectations;
}

inline const std::vector<ExpectedPlanet>& Planets() { return Expected().planets; }

// The same text with the LF line breaks of a toolkit that uses them.
inline std::string WithLfBreaks(std::string text)
{
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

} // namespace testing_support
