/*
 * Compares the planet table with the figures the tests keep, field by field. Rows are matched by
 * index alone, so the table, the figures and the lengths below must share one order. The long
 * descriptions are checked by length and ending, and by passages whose odd spelling must survive.
 */
#include "catalogue/planet_table.h"
#include "planet_figures.h"

#include <cstddef>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The descriptions' lengths in bytes and whether they end in a blank, in menu order.
struct Description {
    // UTF-8 bytes, not characters: an "ä" counts as 2.
    std::size_t bytes;
    bool endsWithBlank;
};

const Description Descriptions[] = {{235, false}, {226, false}, {124, true}, {214, true}, {205, true}};

TEST(PlanetTable, RowsHoldTheirValuesInMenuOrder)
{
    // Stops here on a mismatch, before the loop could index past the figures.
    ASSERT_EQ(Planeten.size(), testing_support::Planets.size());
    for (std::size_t i = 0; i < Planeten.size(); ++i) {
        const testing_support::PlanetFigures& expected = testing_support::Planets[i];
        SCOPED_TRACE(expected.name);
        const Himmelskoerper& row = Planeten[i];
        EXPECT_EQ(row.Name, expected.name);
        EXPECT_EQ(row.Durchmesser, expected.diameter);
        EXPECT_EQ(row.Temperatur, expected.temperature);
        EXPECT_EQ(row.Bilddatei, expected.pictureFile);
        EXPECT_EQ(row.Beschreibung.size(), Descriptions[i].bytes);
        EXPECT_EQ(row.Beschreibung.back() == ' ', Descriptions[i].endsWithBlank);
        if (!Descriptions[i].endsWithBlank)
            EXPECT_EQ(row.Beschreibung.back(), '.');
        else
            EXPECT_EQ(row.Beschreibung[row.Beschreibung.size() - 2], '.') << "exactly one blank at the end";
    }
}

TEST(PlanetTable, DescriptionsKeepTheirQuirksByteForByte)
{
    EXPECT_NE(Planeten[3].Beschreibung.find("etwa 3,5? groß"), std::string::npos);
    EXPECT_NE(Planeten[4].Beschreibung.find("wie die ErdeDie Atmosphärebesteht zu 96 % aus CO2."), std::string::npos);
    // rfind with position 0 tests only the start of the text. The escapes spell "ä" as its two
    // UTF-8 bytes, independent of this source's encoding.
    EXPECT_EQ(Planeten[0].Beschreibung.rfind("Der Mars z\xC3\xA4hlt zu den erd\xC3\xA4hnlichen", 0), 0u);
}

} // namespace
