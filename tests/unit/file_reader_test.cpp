// The reading loop every platform's ReadWholeFile() shares, fed by a stand-in for the system's
// read: files that turn out longer or shorter than their size said, and files that grow past
// the limit while they are read.
#include "components/errors.h"
#include "components/file_reader.h"
#include "named_case.h"

#include <cstddef>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct ReadCase : testing_support::NamedCase {
    std::size_t expectedSize; // what the file's size said when it was opened
    std::size_t actualSize;   // what the reads deliver
    std::size_t chunk;        // at most this much per read
    std::int64_t maxBytes;
    bool tooLarge;
};

class ReadUntilEnd : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadUntilEnd, ReadsWhatArrivesOrRefusesWhatPassesTheLimit)
{
    const ReadCase& c = GetParam();
    std::string file(c.actualSize, '\0');
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>('a' + i % 26);
    std::size_t at = 0;
    std::size_t reads = 0;
    const auto readSome = [&](unsigned char* buffer, std::size_t room) {
        ++reads;
        const std::size_t count = std::min({room, c.chunk, file.size() - at});
        std::copy_n(file.data() + at, count, buffer);
        at += count;
        return count;
    };

    try {
        const components::FileContent content = components::ReadUntilEnd("mars.png", c.expectedSize, c.maxBytes, readSome);
        EXPECT_FALSE(c.tooLarge) << "read " << content.size << " bytes";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(content.data.get()), content.size), file);
    } catch (const components::EStreamError& error) {
        EXPECT_TRUE(c.tooLarge) << error.what();
        EXPECT_STREQ(error.what(), ("File \"mars.png\" is too large for a picture (more than "
                                    + std::to_string(c.maxBytes) + " bytes)").c_str());
        EXPECT_LE(at, static_cast<std::size_t>(c.maxBytes) + 1) << "stops one byte past the limit";
    }
    EXPECT_GT(reads, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadUntilEnd,
    testing::Values(ReadCase{"AsExpected", 1000, 1000, 4096, 100000, false},
                    ReadCase{"InSmallReads", 1000, 1000, 7, 100000, false},
                    ReadCase{"Empty", 0, 0, 4096, 100000, false},
                    ReadCase{"ShorterThanItsSize", 5000, 1200, 4096, 100000, false},
                    ReadCase{"GrewWhileRead", 10, 9000, 4096, 100000, false},
                    ReadCase{"GrewFromNothing", 0, 3000, 1000, 100000, false},
                    ReadCase{"ExactlyAtTheLimit", 100, 5000, 4096, 5000, false},
                    ReadCase{"GrewPastTheLimit", 100, 5001, 4096, 5000, true},
                    ReadCase{"FarPastTheLimit", 5000, 1000000, 4096, 5000, true}),
    testing_support::ByName);

} // namespace
