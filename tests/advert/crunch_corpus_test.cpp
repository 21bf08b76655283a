// Replays the crunch fuzzer's seed corpus, and the picture itself, through
// the fuzz check, so a g++ build runs what the clang fuzzer explores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "advert/advert_picture.h"
#include "tools/crunch_fuzz_check.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CrunchCorpusTest, EverySeedPassesTheFuzzCheck)
{
    std::vector<std::filesystem::path> seeds{NORVIK_SOURCE_DIR "/advert/picture.ans"};
    for (const auto& entry : std::filesystem::directory_iterator(NORVIK_SOURCE_DIR "/tests/advert/crunch_corpus")) {
        seeds.push_back(entry.path());
    }
    ASSERT_GT(seeds.size(), 5u);
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.string());
        const std::vector<uint8_t> bytes = ReadBytes(seed);
        crunch::CheckUntrustedInput(bytes.data(), bytes.size());
    }
    crunch::CheckUntrustedInput(AdvertPicture, AdvertPictureLength);
}

}  // namespace
