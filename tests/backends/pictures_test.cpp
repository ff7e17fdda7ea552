// Decoding real PNG files through TPicture with the backend's decoder: our fixtures, the
// conformance suite beside the project, and the pictures that must not hurt. The same tests
// run against every backend.
#include "components/application.h"
#include "components/errors.h"
#include "components/image.h"
#include "components/picture.h"
#include "expected.h"
#include "picture_files.h"
#include "temp_dir.h"
#include "window_probe.h"

#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using components::TPicture;

class PictureFixtures : public testing::TestWithParam<testing_support::PictureFixture> {};

// The broken fixtures are refused through the window, in window_test.cpp.
TEST_P(PictureFixtures, DecodeToTheirSize)
{
    const testing_support::PictureFixture& c = GetParam();
    TPicture picture;
    ASSERT_NO_THROW(picture.LoadFromFile((fs::path(ORBITERRA_TEST_DATA) / c.file).string()));
    EXPECT_EQ(std::pair(picture.Width(), picture.Height()), std::pair(c.width, c.height));
}

// A colour channel of premultiplied `over` put over the opaque `under`.
int Blended(std::uint32_t over, std::uint32_t under, int shift)
{
    const int alpha = static_cast<int>(over >> 24);
    return static_cast<int>(over >> shift & 0xFF) + (static_cast<int>(under >> shift & 0xFF) * (255 - alpha) + 127) / 255;
}

// The image control shows the decoded picture unscaled from its top-left corner, blended over
// the window by its alpha, and the window around it.
TEST_P(PictureFixtures, ShowUnscaledFromTheCornerBlendedOverTheWindow)
{
    const testing_support::PictureFixture& c = GetParam();
    components::TForm form("TPlainForm");
    form.SetClientWidth(80);
    form.SetClientHeight(60);
    auto& image = static_cast<components::TImage&>(form.InsertComponent(std::make_unique<components::TImage>()));
    image.SetBounds({5, 6, 40, 40});
    image.SetAutoSize(true);
    form.PlaceControl(image);
    const auto probe = testing_support::ProbeWindow(form);
    image.Picture->LoadFromFile((fs::path(ORBITERRA_TEST_DATA) / c.file).string());
    EXPECT_EQ(image.BoundsRect(), (components::Bounds{5, 6, c.width, c.height}));

    // The picture and a margin of the window beside and below it.
    const components::Bounds area{5, 6, c.width + 4, c.height + 4};
    const std::vector<std::uint32_t> shown = probe->ClientPixels(area);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(area.width * area.height));
    const std::uint32_t window = shown.back();
    const components::Bitmap picture = testing_support::DecodedPixels(*image.Picture->Graphic());
    int differing = 0;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const std::uint32_t seen = shown[static_cast<std::size_t>(y) * area.width + x];
            const bool inPicture = x < c.width && y < c.height;
            for (const int shift : {16, 8, 0}) {
                const int wanted = inPicture ? Blended(picture.Pixel(x, y), window, shift) : static_cast<int>(window >> shift & 0xFF);
                if (std::abs(static_cast<int>(seen >> shift & 0xFF) - wanted) > 2) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels shown otherwise than the picture over the window";
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureFixtures, testing::ValuesIn(testing_support::PictureFixtures),
                         testing_support::ByName);

// Pixels the fixtures were drawn with: palette-20x10 is yellow with a green rectangle from 5,2
// to 14,7; alpha-12x12 is a half-transparent blue disc on nothing.
TEST(PictureFixturePixels, DecodeToTheColoursTheyHold)
{
    TPicture palette;
    palette.LoadFromFile((fs::path(ORBITERRA_TEST_DATA) / "palette-20x10.png").string());
    const components::Bitmap palettePixels = testing_support::DecodedPixels(*palette.Graphic());
    EXPECT_EQ(palettePixels.Pixel(0, 0), 0xFFFFFF00u);
    EXPECT_EQ(palettePixels.Pixel(10, 5), 0xFF008000u);

    TPicture alpha;
    alpha.LoadFromFile((fs::path(ORBITERRA_TEST_DATA) / "alpha-12x12.png").string());
    const components::Bitmap alphaPixels = testing_support::DecodedPixels(*alpha.Graphic());
    EXPECT_EQ(alphaPixels.Pixel(0, 0) >> 24, 0u) << "transparent corner";
    const std::uint32_t centre = alphaPixels.Pixel(6, 6);
    EXPECT_NEAR(static_cast<int>(centre >> 24), 128, 2);
    EXPECT_LE(centre & 0xFF, centre >> 24) << "colours are premultiplied";
}

TEST(PictureDemo, EveryDemoPictureFitsBelowTheLabel)
{
    for (const testing_support::ExpectedPlanet& planet : testing_support::Planets()) {
        SCOPED_TRACE(planet.pictureFile);
        TPicture picture;
        picture.LoadFromFile((fs::path(ORBITERRA_DEMO_DIR) / planet.pictureFile).string());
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
