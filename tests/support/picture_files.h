// The picture files the tests load: the good fixtures in tests/data with their sizes, and the
// kinds of file a picture command may meet in place of a picture, each with the error it gets.
#pragma once

#include "components/picture.h"
#include "named_case.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace testing_support {

struct PictureFixture : testing_support::NamedCase {
    const char* file;
    int width;
    int height;
};

inline const std::array<PictureFixture, 6> PictureFixtures{{
    {"rgb24x16", "rgb-24x16.png", 24, 16},
    {"palette20x10", "palette-20x10.png", 20, 10},
    {"grey13x7", "grey-13x7.png", 13, 7},
    {"deep9x9", "deep-9x9.png", 9, 9},
    {"interlaced31x17", "interlaced-31x17.png", 31, 17},
    {"alpha12x12", "alpha-12x12.png", 12, 12},
}};

// A file in place of mars.png in the current folder that is refused before any decoding.
struct BadFileKind : testing_support::NamedCase {
    std::function<void()> make;
    std::string error;  // the error's text, or how it begins
    bool whole = true;  // the text is the error's whole text
};

inline const std::vector<BadFileKind>& BadFileKinds()
{
    static const std::vector<BadFileKind> kinds{
        {"Missing", [] {}, "Unable to open file \"mars.png\""},
        {"TooLargeFile", [] {
             std::ofstream("mars.png").close();
             std::filesystem::resize_file("mars.png", components::TPicture::MaxFileBytes + 1);
         }, "File \"mars.png\" is too large for a picture (67108865 bytes; at most 67108864)"},
#ifdef _WIN32
        {"Directory", [] { std::filesystem::create_directory("mars.png"); }, "Unable to open file \"mars.png\"", false},
#elif !defined(__EMSCRIPTEN__)
        // Kinds of file that only POSIX systems let a program open like a picture. (In the
        // browser a file is whatever the server sends, or nothing.)
        {"Directory", [] { std::filesystem::create_directory("mars.png"); },
         "Unable to open file \"mars.png\": it is not a regular file"},
        {"FifoWithoutWriter", [] { ::mkfifo("mars.png", 0600); },
         "Unable to open file \"mars.png\": it is not a regular file"},
        {"LinkToADevice", [] { std::filesystem::create_symlink("/dev/zero", "mars.png"); },
         "Unable to open file \"mars.png\": it is not a regular file"},
#endif
    };
    return kinds;
}

} // namespace testing_support
