// Loading pictures from files: the order of the checks, the errors and what stays in place, on
// the recording backend whose decoder only reads the header.
#include "components/application.h"
#include "components/crc32.h"
#include "components/errors.h"
#include "components/picture.h"
#include "named_case.h"
#include "picture_files.h"
#include "recording_backend.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <utility>

#include <filesystem>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using components::TPicture;
using testing_support::FakePng;
using testing_support::Recorder;
using testing_support::TempDir;

// What a load ended in: Loads means no exception, the others name the exception class that was
// caught.
enum class Outcome { Loads, OpenError, StreamError, GraphicError };

// One row of the load tests. The rows are filled by position, so the base's name comes first and
// the order of the fields below must match them; gtest also needs names that are unique within an
// instantiation and made of letters, digits and underscores.
struct LoadCase : testing_support::NamedCase {
    // Puts the file in place. It runs after old.png is written but before the picture exists, so
    // it cannot disturb the first load's count of changes.
    std::function<void(const TempDir&)> prepare;
    // Handed to LoadFromFile as it stands. The bare names are found because relative names resolve
    // to the temporary folder while it exists.
    std::string fileName;
    Outcome outcome;
    // Not looked at when the outcome is Loads, so a row may carry one anyway, as Unreadable does
    // for root.
    std::string message; // the whole message, or its start for errors with a reason
};

class PictureLoad : public testing::TestWithParam<LoadCase> {};

// Loads old.png first and the case's file second into the same picture, so a failure has something
// to leave in place.
TEST_P(PictureLoad, LoadsOrFailsKeepingTheOldPicture)
{
    const LoadCase& c = GetParam();
    TempDir folder;
    // 7 x 5 differs from the 64 x 48 of the good files, so the size tells which picture is held.
    folder.Write("old.png", FakePng(7, 5));
    c.prepare(folder);

    TPicture picture;
    int changes = 0;
    // Set before the first load, which therefore counts as one change: a second success makes 2,
    // and a failure has to leave it at 1.
    picture.OnChange = [&] { ++changes; };
    picture.LoadFromFile("old.png");
    // The address is only compared, not followed, so it does not matter whether the graphic still
    // exists after a successful load.
    const components::TGraphic* old = picture.Graphic();

    std::string message;
    Outcome outcome = Outcome::Loads;
    // Handlers are tried from the top, so a more derived exception class has to stand above its
    // base. An exception of another kind leaves the test body and gtest reports it as a failure.
    try {
        picture.LoadFromFile(c.fileName);
    } catch (const components::EFOpenError& error) {
        outcome = Outcome::OpenError, message = error.what();
    } catch (const components::EStreamError& error) {
        outcome = Outcome::StreamError, message = error.what();
    } catch (const components::EInvalidGraphic& error) {
        outcome = Outcome::GraphicError, message = error.what();
    }

    EXPECT_EQ(outcome, c.outcome) << message;
    if (c.outcome == Outcome::Loads) {
        EXPECT_EQ(changes, 2);
        EXPECT_NE(picture.Graphic(), old);
        EXPECT_EQ(std::pair(picture.Width(), picture.Height()), std::pair(64, 48));
    } else {
        // substr cuts the actual message to the expected length. A message that is too short is
        // taken whole and simply compares unequal.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(picture.Graphic(), old);
    }
}

// The size is the one the Loads branch above expects; change both together.
void WriteGood(const TempDir& folder, const std::string& name) { folder.Write(name, FakePng(64, 48)); }
// For names that must not exist, and for devices, which need no file.
void Nothing(const TempDir&) {}

// mars.bmp comes twice: missing, it fails to open; present, its extension is refused, so opening
// comes first. The name ./x/../mars.png must be quoted without being tidied. 16385 x 1 holds few
// pixels and is refused for its side alone, one more than the 16384 that
// PictureAtTheLimitsIsDecoded accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureLoad,
    testing::Values(
        LoadCase{"Png", [](const TempDir& f) { WriteGood(f, "mars.png"); }, "mars.png", Outcome::Loads, ""},
        LoadCase{"UpperCaseExtension", [](const TempDir& f) { WriteGood(f, "MARS.PNG"); }, "MARS.PNG", Outcome::Loads, ""},
        LoadCase{"NoExtensionPngContent", [](const TempDir& f) { WriteGood(f, "mars"); }, "mars", Outcome::Loads, ""},
        LoadCase{"DotInFolderNameOnly", [](const TempDir& f) {
                     // The last dot of the path belongs to the folder. Cutting there would give
                     // the extension "b/mars"; the name has none, so the content must decide.
                     std::filesystem::create_directory(f.Path() / "a.b");
                     WriteGood(f, "a.b/mars");
                 }, "a.b/mars", Outcome::Loads, ""},
        LoadCase{"MissingNameAsPassed", Nothing, "./x/../mars.png", Outcome::OpenError, "Unable to open file \"./x/../mars.png\""},
        LoadCase{"MissingWithUnknownExtensionFailsToOpenFirst", Nothing, "mars.bmp", Outcome::OpenError, "Unable to open file \"mars.bmp\""},
        LoadCase{"UnknownExtension", [](const TempDir& f) { WriteGood(f, "mars.bmp"); }, "mars.bmp", Outcome::GraphicError,
                 "Unknown picture extension"},
        LoadCase{"NoExtensionUnknownContent", [](const TempDir& f) { f.Write("mars", std::string("GIF89a")); }, "mars",
                 Outcome::GraphicError, "Unknown picture format"},
        LoadCase{"EmptyFile", [](const TempDir& f) { f.Write("mars.png", std::string()); }, "mars.png",
                 Outcome::GraphicError, "Cannot load \"mars.png\": "},
        LoadCase{"UndecodableContent", [](const TempDir& f) { f.Write("mars.png", FakePng(64, 48, false)); }, "mars.png",
                 Outcome::GraphicError, "Cannot load \"mars.png\": recorded decoder rejects the data"},
        LoadCase{"HeaderClaimsHugeImage", [](const TempDir& f) { f.Write("mars.png", FakePng(100000, 100000)); }, "mars.png",
                 Outcome::GraphicError, "Cannot load \"mars.png\": the image is too large (100000 x 100000 pixels"},
        LoadCase{"DamagedHeader", [](const TempDir& f) {
                     auto bytes = FakePng(64, 48);
                     // Byte 23 is the low byte of the big-endian height, after 8 bytes of
                     // signature, 8 of chunk length and type and 4 of width: 48 (0x30) becomes 49
                     // (0x31).
                     bytes[23] ^= 0x01; // the height changes, its checksum does not
                     f.Write("mars.png", bytes);
                 }, "mars.png", Outcome::GraphicError,
                 "Cannot load \"mars.png\": the image header is damaged (its checksum does not match)"},
        LoadCase{"HeaderClaimsLongStripe", [](const TempDir& f) { f.Write("mars.png", FakePng(16385, 1)); }, "mars.png",
                 Outcome::GraphicError, "Cannot load \"mars.png\": the image is too large (16385 x 1 pixels"}),
    testing_support::ByName);

// Every kind of file refused before decoding gets its error and leaves the old picture.
class PictureFileKind : public testing::TestWithParam<testing_support::BadFileKind> {};

TEST_P(PictureFileKind, IsRefusedWithItsErrorKeepingTheOldPicture)
{
    TempDir folder;
    folder.Write("old.png", FakePng(7, 5));
    TPicture picture;
    picture.LoadFromFile("old.png");
    const components::TGraphic* old = picture.Graphic();
    // make takes no folder, so it works in the current one and must run while the temporary folder
    // exists. Calling it after the first load keeps that load out of its reach.
    GetParam().make();

    try {
        picture.LoadFromFile("mars.png");
        // FAIL returns from the test at once, so the comparison with the old graphic below is
        // skipped.
        FAIL() << "loaded";
    } catch (const components::Exception& error) {
        const std::string message = error.what();
        // An error that ends in a reason from elsewhere is compared by its start only. The handler
        // takes the common base class, so the text is checked here and not the exact type.
        if (GetParam().whole)
            EXPECT_EQ(message, GetParam().error);
        else
            EXPECT_EQ(message.substr(0, GetParam().error.size()), GetParam().error);
    }
    EXPECT_EQ(picture.Graphic(), old);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureFileKind, testing::ValuesIn(testing_support::BadFileKinds()),
                         testing_support::ByName);

#ifndef _WIN32
// Whether this process can open a file whose mode lets nobody read it, asked of the file system
// by opening one: root can, and an ordinary user cannot, also where the system answers geteuid()
// with 0 while the files are opened as the real user (node under emscripten).
bool OpensUnreadableFiles()
{
    // Called while gtest expands the parameters of the Posix cases, before the first test runs;
    // the folder is gone again on return.
    TempDir folder;
    folder.Write("probe", std::string("x"));
    ::chmod((folder.Path() / "probe").c_str(), 0);
    const int descriptor = ::open((folder.Path() / "probe").c_str(), O_RDONLY);
    // A failed open gives -1, which must not be closed. The number itself stays unchanged by
    // close, so it still answers the question below.
    if (descriptor >= 0)
        ::close(descriptor);
    return descriptor >= 0;
}

// A device named directly; the bad files that a picture command can meet are refused through
// the window, in tests/backends/window_test.cpp.
INSTANTIATE_TEST_SUITE_P(
    Posix, PictureLoad,
    testing::Values(
        LoadCase{"Unreadable", [](const TempDir& f) {
                     // The content has to be written before the mode is cleared, since an ordinary
                     // user could not open the file for writing afterwards.
                     WriteGood(f, "mars.png");
                     ::chmod((f.Path() / "mars.png").c_str(), 0);
                 }, "mars.png", OpensUnreadableFiles() ? Outcome::Loads : Outcome::OpenError, "Unable to open file \"mars.png\""},
        LoadCase{"Device", Nothing, "/dev/zero", Outcome::OpenError, "Unable to open file \"/dev/zero\": it is not a regular file"}),
    testing_support::ByName);
#endif

#ifdef _WIN32
// Windows reserves the name NUL for a device, so nothing has to be prepared.
INSTANTIATE_TEST_SUITE_P(
    Windows, PictureLoad,
    testing::Values(
        LoadCase{"Device", Nothing, "NUL", Outcome::OpenError, "Unable to open file \"NUL\": it is not a regular file"}),
    testing_support::ByName);

// Another process's writer keeps the file from being opened: others may read, not write.
TEST(PictureLoadSharing, FileOpenForWritingCannotBeOpened)
{
    TempDir folder;
    folder.Write("mars.png", FakePng(8, 8));
    // The writer itself shares reading and writing, so the refusal must come from the sharing that
    // the picture's own open asks for.
    HANDLE writer = CreateFileW((folder.Path() / "mars.png").wstring().c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    TPicture picture;
    try {
        picture.LoadFromFile("mars.png");
        // Unlike FAIL this does not return, so the handle below is still closed.
        ADD_FAILURE() << "opened a file that is open for writing";
    } catch (const components::EFOpenError& error) {
        EXPECT_STREQ(error.what(), "Unable to open file \"mars.png\"");
    }
    // Closed before the second load, which must now succeed and so shows that the writer was the
    // only obstacle, and before the folder goes, as Windows does not delete a file held open
    // without delete sharing.
    CloseHandle(writer);
    EXPECT_NO_THROW(picture.LoadFromFile("mars.png"));
}
#endif

TEST(PictureLoadLimits, HugeHeaderIsRefusedBeforeTheDecoderRuns)
{
    TempDir folder;
    // 65535 x 65535 is 4294836225 pixels, over 17 GB at four bytes each, claimed by a tiny file.
    folder.Write("bomb.png", FakePng(65535, 65535));
    // The recorder's count may include decodes by earlier tests, so the difference is checked and
    // not the number itself.
    const int decodesBefore = Recorder().decodeCalls;
    TPicture picture;
    EXPECT_THROW(picture.LoadFromFile("bomb.png"), components::EInvalidGraphic);
    EXPECT_EQ(Recorder().decodeCalls, decodesBefore);
}

// A chunk's length is checked against what the file holds before any decoder sets memory aside
// for it; chunks after IEND are not looked at.
TEST(PictureLoadLimits, ChunkLongerThanTheFileIsRefusedBeforeTheDecoderRuns)
{
    TempDir folder;
    std::vector<unsigned char> png = FakePng(4, 4);
    // The length is big-endian: 0x7E200000 is 2116026368, the number in the expected message,
    // while only the two bytes "ab" follow the type.
    const std::vector<unsigned char> text{0x7E, 0x20, 0, 0, 't', 'E', 'X', 't', 'a', 'b'};
    png.insert(png.end(), text.begin(), text.end());
    folder.Write("claims.png", png);
    const int decodesBefore = Recorder().decodeCalls;
    TPicture picture;
    try {
        picture.LoadFromFile("claims.png");
        FAIL() << "the chunk was accepted";
    } catch (const components::EInvalidGraphic& error) {
        EXPECT_STREQ(error.what(), "Cannot load \"claims.png\": the file ends inside its tEXt chunk, which claims 2116026368 bytes");
    }
    EXPECT_EQ(Recorder().decodeCalls, decodesBefore);

    std::vector<unsigned char> ended = FakePng(4, 4);
    // An empty IEND chunk: length 0, the type and its checksum. With it in front, the same
    // overlong tEXt chunk must no longer matter.
    const std::vector<unsigned char> end{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    ended.insert(ended.end(), end.begin(), end.end());
    ended.insert(ended.end(), text.begin(), text.end());
    folder.Write("trailer.png", ended);
    // The picture whose load has just failed is used again, so a failure must not stop later
    // loads.
    picture.LoadFromFile("trailer.png");
    EXPECT_EQ(picture.Width(), 4);
}

// "123456789" is the customary check input for CRCs. A wrong polynomial, bit order, start value or
// final inversion would give another result.
TEST(PngChecksum, IsTheStandardCrc32)
{
    const std::string check = "123456789";
    EXPECT_EQ(components::Crc32(std::span(reinterpret_cast<const unsigned char*>(check.data()), check.size())),
              0xCBF43926u);
}

// The width is the longest side accepted, one below the refused 16385, and the area is 16384 *
// 2048 = 33554432 pixels.
TEST(PictureLoadLimits, PictureAtTheLimitsIsDecoded)
{
    TempDir folder;
    folder.Write("wide.png", FakePng(16384, 2048));
    TPicture picture;
    picture.LoadFromFile("wide.png");
    EXPECT_EQ(picture.Width(), 16384);
}

TEST(PictureLoadRepeat, EveryLoadReadsTheFileAnew)
{
    TempDir folder;
    folder.Write("mars.png", FakePng(10, 10));
    TPicture picture;
    picture.LoadFromFile("mars.png");
    // Same name, other size: a picture remembered by its name would still measure 10 x 10.
    folder.Write("mars.png", FakePng(20, 30));
    picture.LoadFromFile("mars.png");
    EXPECT_EQ(std::pair(picture.Width(), picture.Height()), std::pair(20, 30));
    std::filesystem::remove(folder.Path() / "mars.png");
    EXPECT_THROW(picture.LoadFromFile("mars.png"), components::EFOpenError);
    // The failed load must leave the 20 x 30 picture in place although its file is gone.
    EXPECT_EQ(picture.Width(), 20);
}

} // namespace
