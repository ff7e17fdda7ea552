#include "catalogue/planet_table.h"
#include "expected.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace {

// Every row against the figures and the description written out in tests/expected.json, byte
// for byte.
TEST(PlanetTable, RowsHoldTheirValuesInMenuOrder)
{
    const auto& planets = testing_support::Planets();
    ASSERT_EQ(Planeten.size(), planets.size());
    for (std::size_t i = 0; i < Planeten.size(); ++i) {
        const testing_support::ExpectedPlanet& expected = planets[i];
        SCOPED_TRACE(expected.name);
        const Himmelskoerper& row = Planeten[i];
        EXPECT_EQ(row.Name, expected.name);
        EXPECT_EQ(row.Durchmesser, expected.diameter);
        EXPECT_EQ(row.Temperatur, expected.temperature);
        EXPECT_EQ(row.Bilddatei, expected.pictureFile);
        EXPECT_EQ(row.Beschreibung, expected.Description());
    }
}

// The quirks are the program's text, kept as they stand.
TEST(PlanetTable, DescriptionsKeepTheirQuirksByteForByte)
{
    EXPECT_NE(Planeten[3].Beschreibung.find("etwa 3,5? groß"), std::string::npos);
    EXPECT_NE(Planeten[4].Beschreibung.find("wie die ErdeDie Atmosphärebesteht zu 96 % aus CO2."), std::string::npos);
    EXPECT_EQ(Planeten[0].Beschreibung.rfind("Der Mars z\xC3\xA4hlt zu den erd\xC3\xA4hnlichen", 0), 0u);
    for (std::size_t i = 0; i < Planeten.size(); ++i)
        EXPECT_EQ(Planeten[i].Beschreibung.back() == ' ', i >= 2) << "the last three end in one blank";
}

} // namespace
