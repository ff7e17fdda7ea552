// The program's only data: five planets, filled before main() runs and read-only afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct Himmelskoerper {
    std::string Name;
    std::int32_t Durchmesser = 0; // kilometres
    std::int32_t Temperatur = 0;  // degrees Celsius
    std::string Beschreibung;     // one paragraph, UTF-8
    std::string Bilddatei;        // a bare PNG file name, looked up in the current directory
};

// Rows in menu order: Mars, Saturn, Jupiter, Uranus, Venus.
extern const std::array<Himmelskoerper, 5> Planeten;
