// Replays the archive fuzzer's corpus (tests/archive_check/archive_fuzz/corpus): real
// archives of REPORT.TXT and the inputs that once made the check fail. Each
// file's name begins with the verdict it must get, and every archive the check
// holds must be given back by the real unpacker, unzip or arj (the fuzz check
// runs them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/archive_check/archive_fuzz_check.h"
#include "tests/support/test_folder.h"

namespace {

using test::TestFolder;

const std::map<std::string, ArchiveCheck> VerdictOfPrefix = {
    {"holds", ArchiveCheck::Holds},         {"damaged", ArchiveCheck::ArchiveDamaged},
    {"differs", ArchiveCheck::DataDiffers}, {"missing", ArchiveCheck::EntryMissing},
    {"twice", ArchiveCheck::EntryTwice},    {"cannot-compare", ArchiveCheck::CannotCompare},
};

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Checks one archive in a folder that holds the source.
test::FuzzVerdict Check(const std::string& archive)
{
    TestFolder folder;
    folder.Write(test::FuzzSourceName, test::FuzzSourceContents());
    test::InFolder inside(folder.Path());
    return test::CheckFuzzedArchive(reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
}

// How many of the folder's archives the check held.
int ReplayFolder(const std::filesystem::path& corpus, bool verdictInName)
{
    int held = 0;
    const std::vector<std::filesystem::path> files = FilesIn(corpus);
    EXPECT_FALSE(files.empty()) << corpus;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        test::FuzzVerdict verdict = Check(archive);
        EXPECT_TRUE(verdict.Confirmed);
        if (verdictInName) {
            std::string stem = file.filename().string();
            auto prefix = std::find_if(VerdictOfPrefix.begin(), VerdictOfPrefix.end(),
                                       [&](const auto& p) { return stem.rfind(p.first + "-", 0) == 0; });
            if (prefix == VerdictOfPrefix.end()) {
                ADD_FAILURE() << "no verdict at the start of the name";
            } else {
                EXPECT_EQ(verdict.Check, prefix->second);
            }
        }
        held += verdict.Check == ArchiveCheck::Holds ? 1 : 0;
    }
    return held;
}

TEST(ArchiveCorpusTest, EachArchiveGetsItsVerdictAndTheHeldOnesUnpack)
{
    ASSERT_FALSE(test::FuzzSourceContents().empty());
    ReplayFolder(NORVIK_SOURCE_DIR "/tests/archive_check/archive_fuzz/corpus", true);
}

// A fuzzer's own corpus, e.g. after a long run: ARCHIVE_FUZZ_CORPUS=FOLDER.
TEST(ArchiveCorpusTest, AFuzzedCorpusHoldsOnlyWhatUnpacks)
{
    const char* corpus = std::getenv("ARCHIVE_FUZZ_CORPUS");
    if (corpus == nullptr) {
        GTEST_SKIP() << "ARCHIVE_FUZZ_CORPUS is not set";
    }
    int held = ReplayFolder(corpus, false);
    std::cout << held << " of " << FilesIn(corpus).size() << " archives held\n";
}

}  // namespace
