#include "catalogue/planet_table.h"
#include "named_case.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Row : testing_support::NamedCase {
    std::int32_t diameter;
    std::int32_t temperature;
    const char* pictureFile;
    std::size_t descriptionBytes;
    bool endsWithBlank;
};

const Row Expected[] = {
    {"Mars", 6792, -133, "mars.png", 235, false},
    {"Saturn", 120536, -139, "saturn.png", 226, false},
    {"Jupiter", 142984, -108, "jupiter.png", 124, true},
    {"Uranus", 51118, -197, "uranus.png", 214, true},
    {"Venus", 12103, 437, "venus.png", 205, true},
};

TEST(PlanetTable, RowsHoldTheirValuesInMenuOrder)
{
    for (std::size_t i = 0; i < Planeten.size(); ++i) {
        SCOPED_TRACE(Expected[i].name);
        const Himmelskoerper& row = Planeten[i];
        EXPECT_EQ(row.Name, Expected[i].name);
        EXPECT_EQ(row.Durchmesser, Expected[i].diameter);
        EXPECT_EQ(row.Temperatur, Expected[i].temperature);
        EXPECT_EQ(row.Bilddatei, Expected[i].pictureFile);
        EXPECT_EQ(row.Beschreibung.size(), Expected[i].descriptionBytes);
        EXPECT_EQ(row.Beschreibung.back() == ' ', Expected[i].endsWithBlank);
        if (!Expected[i].endsWithBlank)
            EXPECT_EQ(row.Beschreibung.back(), '.');
        else
            EXPECT_EQ(row.Beschreibung[row.Beschreibung.size() - 2], '.') << "exactly one blank at the end";
    }
}

TEST(PlanetTable, DescriptionsKeepTheirQuirksByteForByte)
{
    EXPECT_NE(Planeten[3].Beschreibung.find("etwa 3,5? groß"), std::string::npos);
    EXPECT_NE(Planeten[4].Beschreibung.find("wie die ErdeDie Atmosphärebesteht zu 96 % aus CO2."), std::string::npos);
    EXPECT_EQ(Planeten[0].Beschreibung.rfind("Der Mars z\xC3\xA4hlt zu den erd\xC3\xA4hnlichen", 0), 0u);
}

} // namespace
