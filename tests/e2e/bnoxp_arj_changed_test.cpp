// b-noxp -arj -d when the file changes after ARJ has packed it, to the same
// size: the archive no longer holds the file, so it must stay.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/output_lines.h"
#include "tests/support/test_folder.h"

namespace {

using test::TestFolder;

uint32_t Crc32(const std::string& data)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

void FlipBit(std::string& data, int bit)
{
    data[static_cast<size_t>(bit / 8)] = static_cast<char>(data[static_cast<size_t>(bit / 8)] ^ (1 << (bit % 8)));
}

// Other bytes of the same length and the same CRC-32: flips of the first 64
// bits whose effects on the CRC cancel. CRC-32 is affine in the message bits,
// so 64 flips in a 32-bit space always hold such a set.
std::string SameCrcOtherBytes(const std::string& original)
{
    const uint32_t base = Crc32(original);
    std::vector<std::pair<uint32_t, uint64_t>> basis;  // (CRC change, flips making it), reduced
    for (int bit = 0; bit < 64; ++bit) {
        std::string flipped = original;
        FlipBit(flipped, bit);
        uint32_t change = Crc32(flipped) ^ base;
        uint64_t flips = uint64_t{1} << bit;
        for (const auto& [known, knownFlips] : basis) {
            if ((change ^ known) < change) {
                change ^= known, flips ^= knownFlips;
            }
        }
        if (change == 0) {
            std::string forged = original;
            for (int b = 0; b < 64; ++b) {
                if ((flips >> b) & 1) {
                    FlipBit(forged, b);
                }
            }
            return forged;
        }
        basis.emplace_back(change, flips);
        std::sort(basis.begin(), basis.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    return {};
}

struct Change {
    const char* What;
    bool SameCrc;  // else only the same size
    friend std::ostream& operator<<(std::ostream& out, const Change& change) { return out << change.What; }
};

class BnoxpArjChangedTest : public testing::TestWithParam<Change> {
protected:
    TestFolder work_;
    TestFolder tools_;
};

TEST_P(BnoxpArjChangedTest, FileChangedAfterPackingIsKept)
{
    const std::string original = "The quarterly report, first version.\n";
    std::string changed = original;
    if (GetParam().SameCrc) {
        changed = SameCrcOtherBytes(original);
        ASSERT_EQ(Crc32(changed), Crc32(original));
    } else {
        changed[4] = 'Q';
        ASSERT_NE(Crc32(changed), Crc32(original));
    }
    ASSERT_EQ(changed.size(), original.size());
    ASSERT_NE(changed, original);

    // ARJ packs the file, then the file changes in place before the check.
    work_.Write("REPORT.TXT", original);
    tools_.Write("CHANGED", changed);
    std::filesystem::create_directory(tools_ / "bin");
    tools_.Write("bin/arj",
                 "#!/bin/sh\n/usr/bin/arj \"$@\" || exit\ncat \"" + (tools_ / "CHANGED").string() + "\" > \"$3\"\n");
    std::filesystem::permissions(tools_ / "bin/arj", std::filesystem::perms::owner_all);
    const std::map<std::string, std::optional<std::string>> environment{
        {"PC_DISPLAY", "none"},
        {"PC_KEYS", std::nullopt},
        {"COMSPEC", COMMAND_PATH},
        {"PATH", (tools_ / "bin").string() + ":" + test::PathStartingWith(BIN_FOLDER)}};
    const auto result = test::RunProcess({B_NOXP_PATH, "-arj", "-d"}, {work_.Path(), environment});

    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    ASSERT_TRUE(work_.Holds("REPORT.ARJ")) << result.Output;
    EXPECT_EQ(test::RunProcess({"/usr/bin/arj", "t", "REPORT.ARJ"}, {work_.Path(), {}}).ExitCode, 0);
    ASSERT_TRUE(work_.Holds("REPORT.TXT")) << "deleted: " << result.Output;
    EXPECT_EQ(work_.Read("REPORT.TXT"), changed);
    EXPECT_TRUE(test::ShowsLine(result.Output, "REPORT.TXT kept: the data in REPORT.ARJ does not match the file"))
        << result.Output;
}

auto ChangeName(const testing::TestParamInfo<Change>& info)
{
    return std::string(info.param.What);
}

// The same size and CRC-32 only the comparison byte for byte tells apart.
INSTANTIATE_TEST_SUITE_P(Changes, BnoxpArjChangedTest,
                         testing::Values(Change{"OtherCrc", false}, Change{"SameCrc", true}), ChangeName);

}  // namespace
