/*
 * Holds the running CRC-32 to known checksums, to itself when a text is fed one byte at a time,
 * and to zlib's crc32 on pseudo-random bytes. The order of calls is the same throughout:
 * Crc32Start, then Crc32Update for each piece with the value the last one returned, then
 * Crc32Finish. What Crc32Update returns is only an intermediate value, so the tests compare
 * nothing before Crc32Finish.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

#include "bnoxp/archive_check/crc32.h"

namespace {

// The length is cut to 16 bits, so texts must stay below 65536 bytes.
uint32_t Crc32Of(const std::string& text)
{
    return Crc32Finish(
        Crc32Update(Crc32Start, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size())));
}

TEST(Crc32Test, GivesTheChecksumsThatZipAndArjStore)
{
    struct Case {
        std::string Text;
        uint32_t Crc32;
    };
    const Case cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},  // the catalogue check value of CRC-32
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(1, '\0'), 0xD202EF8Du},
        {std::string(4, '\xFF'), 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crc32Of(c.Text), c.Crc32) << c.Text;
    }
}

TEST(Crc32Test, GivesTheSameValueFedInPieces)
{
    std::string text = "B-NoxP  -  one archive for every file";
    uint32_t running = Crc32Start;
    for (char c : text) {
        running = Crc32Update(running, reinterpret_cast<const uint8_t*>(&c), 1);
    }
    EXPECT_EQ(Crc32Finish(running), Crc32Of(text));
}

}  // namespace

// Runs of 256 bytes and more are fed in four chains joined at the end; every
// length around those runs gives zlib's value, from any running value.
TEST(Crc32Test, GivesZlibsValueForEveryLengthAroundItsRuns)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::string bytes(1100, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (uint16_t length : {255, 256, 257, 511, 512, 513, 767, 1024, 1100}) {
        // Split 0 feeds an empty piece first, which must leave the running value alone; length 257
        // split at 1 leaves exactly 256 bytes.
        for (uint16_t split : {0, 1, 100}) {
            uint32_t running = Crc32Update(Crc32Start, data, split);
            running = Crc32Update(running, data + split, static_cast<uint16_t>(length - split));
            EXPECT_EQ(Crc32Finish(running), crc32(0, data, length)) << length << " split at " << split;
        }
    }
}
