// Decoding real PNG files through TPicture with the backend's decoder: our fixtures, the
// conformance suite beside the project, and the pictures that must not hurt. The same tests
// run against every backend.
#include "components/application.h"
#include "components/errors.h"
#include "components/picture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using components::TPicture;

struct FixtureCase {
    const char* file;
    int width;
    int height;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class PictureFixtures : public testing::TestWithParam<FixtureCase> {};

// The broken fixtures are refused through the window, in window_test.cpp.
TEST_P(PictureFixtures, DecodeToTheirSize)
{
    const FixtureCase& c = GetParam();
    TPicture picture;
    ASSERT_NO_THROW(picture.LoadFromFile((fs::path(ORBITERRA_TEST_DATA) / c.file).string()));
    EXPECT_EQ(std::pair(picture.Width(), picture.Height()), std::pair(c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFixtures,
    testing::Values(FixtureCase{"rgb-24x16.png", 24, 16}, FixtureCase{"palette-20x10.png", 20, 10},
                    FixtureCase{"grey-13x7.png", 13, 7}, FixtureCase{"deep-9x9.png", 9, 9},
                    FixtureCase{"interlaced-31x17.png", 31, 17}, FixtureCase{"alpha-12x12.png", 12, 12}),
    [](const testing::TestParamInfo<FixtureCase>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '-');
        return name;
    });

// Pixels the fixtures were drawn with: palette-20x10 is yellow with a green rectangle from 5,2
// to 14,7; alpha-12x12 is a half-transparent blue disc on nothing.
TEST(PictureFixturePixels, DecodeToTheColoursTheyHold)
{
    TPicture palette;
    palette.LoadFromFile((fs::path(ORBITERRA_TEST_DATA) / "palette-20x10.png").string());
    EXPECT_EQ(palette.Graphic()->Pixels().Pixel(0, 0), 0xFFFFFF00u);
    EXPECT_EQ(palette.Graphic()->Pixels().Pixel(10, 5), 0xFF008000u);

    TPicture alpha;
    alpha.LoadFromFile((fs::path(ORBITERRA_TEST_DATA) / "alpha-12x12.png").string());
    EXPECT_EQ(alpha.Graphic()->Pixels().Pixel(0, 0) >> 24, 0u) << "transparent corner";
    const std::uint32_t centre = alpha.Graphic()->Pixels().Pixel(6, 6);
    EXPECT_NEAR(static_cast<int>(centre >> 24), 128, 2);
    EXPECT_LE(centre & 0xFF, centre >> 24) << "colours are premultiplied";
}

TEST(PictureDemo, EveryDemoPictureFitsBelowTheLabel)
{
    for (const char* name : {"mars.png", "saturn.png", "jupiter.png", "uranus.png", "venus.png"}) {
        SCOPED_TRACE(name);
        TPicture picture;
        picture.LoadFromFile((fs::path(ORBITERRA_DEMO_DIR) / name).string());
        EXPECT_LE(picture.Height(), 190);
        EXPECT_LE(40 + picture.Width(), 712);
    }
}

// A real PNG whose header claims 60000 x 60000 pixels: a few hundred bytes that would need
// over 13 GiB once decoded. (Its header's checksum no longer matches; that is checked later.)
TEST(PictureHostile, DecompressionBombIsRefusedQuickly)
{
    testing_support::TempDir folder;
    fs::copy_file(fs::path(ORBITERRA_TEST_DATA) / "rgb-24x16.png", "bomb.png");
    {
        std::fstream file("bomb.png", std::ios::in | std::ios::out | std::ios::binary);
        const unsigned char size[] = {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60};
        file.seekp(16);
        file.write(reinterpret_cast<const char*>(size), sizeof size);
    }
    TPicture picture;
    const auto start = std::chrono::steady_clock::now();
    try {
        picture.LoadFromFile("bomb.png");
        FAIL() << "accepted";
    } catch (const components::EInvalidGraphic& error) {
        EXPECT_NE(std::string(error.what()).find("too large (60000 x 60000 pixels"), std::string::npos) << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The conformance suite lives beside the project, never inside it.
TEST(PngSuite, EveryFileLoadsWithItsSizeOrIsRefused)
{
    const fs::path suite = fs::path(ORBITERRA_SOURCE_DIR) / ".." / "shared" / "pngsuite";
    if (!fs::exists(suite / "expected.tsv"))
        GTEST_SKIP() << "no PNG suite at " << suite;

    std::ifstream table(suite / "expected.tsv");
    std::string line;
    std::getline(table, line); // header
    int rows = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string file, verdict, width, height;
        std::getline(fields, file, '\t');
        std::getline(fields, verdict, '\t');
        std::getline(fields, width, '\t');
        std::getline(fields, height, '\t');
        SCOPED_TRACE(file + " (" + verdict + ")");
        ++rows;

        TPicture picture;
        std::string error;
        try {
            picture.LoadFromFile((suite / file).string());
        } catch (const components::Exception& e) {
            error = e.what();
        }
        if (verdict == "ok") {
            EXPECT_EQ(error, "");
            EXPECT_EQ(std::pair(picture.Width(), picture.Height()), std::pair(std::stoi(width), std::stoi(height)));
        } else if (verdict == "bad") {
            EXPECT_NE(error, "");
            EXPECT_TRUE(picture.IsEmpty());
        } else {
            EXPECT_TRUE(error.empty() ? picture.Width() == std::stoi(width) : picture.IsEmpty());
        }
    }
    EXPECT_EQ(rows, 175);
}

} // namespace
