#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bnoxp/archive_check/crc32.h"

namespace {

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
