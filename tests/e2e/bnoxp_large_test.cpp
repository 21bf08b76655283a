// A file of 2.5 GB, past the 2^31 bytes where a signed 32-bit position turns
// negative and short of DOS's 4 GiB: packed, checked and deleted with ZIP and
// with ARJ. The file is sparse (no disk space but its marks) and mostly
// zeros, which both archivers pack to a few megabytes; the marks at its
// start, across 2^31 and at its end tell a misplaced read from a right one.
// Slow (minutes under the sanitizers): the tests carry the label "large".
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/bnoxp_environment.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using test::ProcessResult;
using test::TestFolder;

constexpr uint64_t Size = 2500000000u;
constexpr uint64_t TwoGibibytes = 0x80000000u;

struct LargeCase {
    const char* Name;
    std::vector<std::string> Switches;
    const char* Archive;
    std::vector<std::string> Tester;  // followed by the archive
};

const LargeCase Cases[] = {
    {"Zip", {"-d"}, "BIG.ZIP", {"/usr/bin/unzip", "-tqq"}},
    {"Arj", {"-arj", "-d"}, "BIG.ARJ", {"/usr/bin/arj", "t", "-y"}},
};

void PrintTo(const LargeCase& large, std::ostream* out)
{
    *out << large.Name;
}

void WriteMarkedSparseFile(const std::filesystem::path& path)
{
    std::ofstream file(path, std::ios::binary);
    file << "start of a large file";
    file.seekp(TwoGibibytes - 8);
    file << "across 2^31 bytes";
    file.seekp(Size - 3);
    file << "end";
}

class LargeFileTest : public testing::TestWithParam<LargeCase> {};

TEST_P(LargeFileTest, IsCheckedAndDeleted)
{
    TestFolder work;
    WriteMarkedSparseFile(work / "BIG.DAT");
    ASSERT_EQ(std::filesystem::file_size(work / "BIG.DAT"), Size);
    std::vector<std::string> arguments{B_NOXP_PATH};
    arguments.insert(arguments.end(), GetParam().Switches.begin(), GetParam().Switches.end());
    ProcessResult result = test::RunProcess(arguments, {work.Path(), test::HeadlessBnoxpEnvironment()});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(result.Output.find("kept"), std::string::npos) << result.Output;
    EXPECT_FALSE(work.Holds("BIG.DAT")) << result.Output;
    ASSERT_TRUE(work.Holds(GetParam().Archive)) << result.Output;
    std::vector<std::string> tester = GetParam().Tester;
    tester.push_back(GetParam().Archive);
    ProcessResult tested = test::RunProcess(tester, {work.Path(), {}});
    EXPECT_EQ(tested.ExitCode, 0) << tested.Output;
}

INSTANTIATE_TEST_SUITE_P(Archivers, LargeFileTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<LargeCase>& info) { return info.param.Name; });

}  // namespace
