// What the program must show of each planet, in menu order: written once here, as the user
// reads it, and checked against the program's table and its window.
#pragma once

#include "named_case.h"

#include <array>
#include <string>

namespace testing_support {

struct PlanetFigures : testing_support::NamedCase {
    int diameter;    // km
    int temperature; // °C
    const char* pictureFile;
};

inline constexpr std::array<PlanetFigures, 5> Planets{{
    {"Mars", 6792, -133, "mars.png"},
    {"Saturn", 120536, -139, "saturn.png"},
    {"Jupiter", 142984, -108, "jupiter.png"},
    {"Uranus", 51118, -197, "uranus.png"},
    {"Venus", 12103, 437, "venus.png"},
}};

// The first lines Information writes into the memo: the diameter and the temperature, each
// followed by an empty line.
inline std::string InformationHead(const PlanetFigures& planet)
{
    return "Durchmesser: " + std::to_string(planet.diameter) + " km\r\n\r\nTemperatur: "
           + std::to_string(planet.temperature) + " \xC2\xB0" "C\r\n\r\n";
}

} // namespace testing_support
