// b-noxp -d beside archives that do not give the file back: damaged, forged,
// cut short, of another method, or packed before the file changed. The
// archiver on PATH is a stand-in that does nothing, so the archive that the
// check reads is the one the case made. For each: the source is still there,
// unchanged, and one line says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/archive_check/damaged_archive.h"
#include "tests/support/child_process.h"
#include "tests/support/output_lines.h"
#include "tests/support/test_folder.h"

namespace {

using test::TestFolder;

// Text with repeats near and far (deflate and ARJ back-references), about 6 KB.
std::string MakeSource()
{
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "line " + std::to_string(i * 7919 % 1000) + " of the quarterly report\r\n";
    }
    return text;
}

const std::string Source = MakeSource();
// As long as Source, with other bytes.
const std::string Other = std::string(Source.size(), 'o');

void Pack(const TestFolder& folder, const std::vector<std::string>& arguments)
{
    test::ProcessResult result = test::RunProcess(arguments, {folder.Path(), {}});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
}

void Zip(const TestFolder& f, const std::vector<std::string>& options = {})
{
    std::vector<std::string> arguments{"/usr/bin/zip", "-q"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"REPORT.ZIP", "REPORT.TXT"});
    Pack(f, arguments);
}

void Arj(const TestFolder& f, const std::string& method = "-m1")
{
    Pack(f, {"/usr/bin/arj", "a", "-y", method, "REPORT.ARJ", "REPORT.TXT"});
}

// Packs Other under the source's name, then puts the source back.
void PackOther(const TestFolder& f, const std::function<void(const TestFolder&)>& pack)
{
    f.Write("REPORT.TXT", Other);
    pack(f);
    f.Write("REPORT.TXT", Source);
}

// Packs the source with `cut` bytes fewer (or, below zero, that many more),
// then gives the entry the source's size and CRC-32: headers right for the
// file, with data that ends before the size they say, or goes on past it.
void PackResized(const TestFolder& f, int cut, const std::function<void(const TestFolder&)>& pack,
                 const std::string& archive)
{
    f.Write("REPORT.TXT", cut >= 0 ? Source.substr(0, Source.size() - cut) : Source + std::string(-cut, 'x'));
    pack(f);
    f.Write("REPORT.TXT", Source);
    test::SetEntrySize(f, archive, static_cast<uint32_t>(Source.size()));
    test::ForgeCrc(f, archive, Source);
}

struct DamageCase {
    const char* Name;
    bool Arj;
    std::function<void(const TestFolder&)> Make;  // with REPORT.TXT holding Source
    std::vector<std::string> Lines;               // one of them is shown
};

const std::string ZipDamaged = "REPORT.TXT kept: REPORT.ZIP is damaged";
const std::string ZipDiffers = "REPORT.TXT kept: the data in REPORT.ZIP does not match the file";
const std::string ZipOtherMethod = "REPORT.TXT kept: cannot compare it with REPORT.ZIP (method, size or file type)";
const std::string ArjDamaged = "REPORT.TXT kept: REPORT.ARJ is damaged";
const std::string ArjDiffers = "REPORT.TXT kept: the data in REPORT.ARJ does not match the file";
const std::string ArjOtherMethod = "REPORT.TXT kept: cannot compare it with REPORT.ARJ (method, size or file type)";

// clang-format off
const DamageCase Cases[] = {
    // A flipped deflated byte either breaks the code or decodes to other bytes.
    {"ZipDeflatedByteFlipped", false, [](const TestFolder& f) { Zip(f); test::FlipDataByte(f, "REPORT.ZIP"); },
     {ZipDamaged, ZipDiffers}},
    {"ZipStoredByteFlipped", false,
     [](const TestFolder& f) { Zip(f, {"-0"}); test::FlipDataByte(f, "REPORT.ZIP"); }, {ZipDiffers}},
    {"ZipForgedEntry", false,
     [](const TestFolder& f) { PackOther(f, [](const TestFolder& g) { Zip(g); }); test::ForgeCrc(f, "REPORT.ZIP", Source); },
     {ZipDiffers}},
    {"ZipEntryCutShort", false, [](const TestFolder& f) { Zip(f); test::CutEntryShort(f, "REPORT.ZIP"); },
     {ZipDamaged}},
    // An entry that ends before its size disagrees with itself; one that goes
    // on past the file's last byte gives back other data than the file.
    {"ZipStoredEntryEndsEarly", false,
     [](const TestFolder& f) { PackResized(f, 3, [](const TestFolder& g) { Zip(g, {"-0"}); }, "REPORT.ZIP"); },
     {ZipDamaged}},
    {"ZipStoredEntryGoesOn", false,
     [](const TestFolder& f) { PackResized(f, -3, [](const TestFolder& g) { Zip(g, {"-0"}); }, "REPORT.ZIP"); },
     {ZipDiffers}},
    {"ZipBzip2", false, [](const TestFolder& f) { Zip(f, {"-Z", "bzip2"}); }, {ZipOtherMethod}},
    {"ZipEncrypted", false, [](const TestFolder& f) { Zip(f, {"-P", "secret"}); }, {ZipOtherMethod}},
    {"Zip64", false, [](const TestFolder& f) { Zip(f, {"-fz"}); }, {ZipOtherMethod}},
    {"ZipFileChangedToTheSameSize", false,
     [](const TestFolder& f) { PackOther(f, [](const TestFolder& g) { Zip(g); }); }, {ZipDiffers}},
    {"ArjByteFlipped", true, [](const TestFolder& f) { Arj(f); test::FlipDataByte(f, "REPORT.ARJ"); },
     {ArjDamaged, ArjDiffers}},
    {"ArjStoredByteFlipped", true,
     [](const TestFolder& f) { Arj(f, "-m0"); test::FlipDataByte(f, "REPORT.ARJ"); }, {ArjDiffers}},
    {"ArjForgedEntry", true,
     [](const TestFolder& f) { PackOther(f, [](const TestFolder& g) { Arj(g); }); test::ForgeCrc(f, "REPORT.ARJ", Source); },
     {ArjDiffers}},
    {"ArjHeaderDamaged", true, [](const TestFolder& f) { Arj(f); test::DamageArjHeader(f, "REPORT.ARJ"); },
     {ArjDamaged}},
    {"ArjEntryCutShort", true, [](const TestFolder& f) { Arj(f); test::CutEntryShort(f, "REPORT.ARJ"); },
     {ArjDamaged}},
    {"ArjEntryEndsEarly", true,
     [](const TestFolder& f) { PackResized(f, 3, [](const TestFolder& g) { Arj(g); }, "REPORT.ARJ"); },
     {ArjDamaged}},
    // ARJ decodes up to the size it says: its packed data then goes on past
    // what the decoder read.
    {"ArjEntryGoesOn", true,
     [](const TestFolder& f) { PackResized(f, -3, [](const TestFolder& g) { Arj(g); }, "REPORT.ARJ"); },
     {ArjDamaged}},
    {"ArjUnknownMethod", true, [](const TestFolder& f) { Arj(f); test::SetArjMethod(f, "REPORT.ARJ", 9); },
     {ArjOtherMethod}},
    {"ArjFileChangedToTheSameSize", true,
     [](const TestFolder& f) { PackOther(f, [](const TestFolder& g) { Arj(g, "-m4"); }); }, {ArjDiffers}},
};
// clang-format on

void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.Name;
}

class BesideArchive : public testing::Test {
protected:
    // b-noxp -d with archivers that leave the archive as the case made it;
    // `memory`, when given, is PC_MEMORY.
    test::ProcessResult RunBnoxp(bool arj, std::optional<std::string> memory = std::nullopt)
    {
        std::filesystem::create_directory(tools_ / "bin");
        for (const char* archiver : {"pkzip", "arj"}) {
            tools_.Write(std::string("bin/") + archiver, "#!/bin/sh\nexit 0\n");
            std::filesystem::permissions(tools_ / "bin" / archiver, std::filesystem::perms::owner_all);
        }
        std::vector<std::string> arguments{B_NOXP_PATH, "-d"};
        if (arj) {
            arguments.insert(arguments.begin() + 1, "-arj");
        }
        return test::RunProcess(arguments, {work_.Path(),
                                            {{"PC_DISPLAY", "none"},
                                             {"PC_KEYS", std::nullopt},
                                             {"PC_MEMORY", memory},
                                             {"COMSPEC", COMMAND_PATH},
                                             {"PATH", (tools_ / "bin").string() + ":/usr/bin:/bin"}}});
    }

    TestFolder work_;
    TestFolder tools_;
};

class DamagedArchiveTest : public BesideArchive, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedArchiveTest, KeepsTheFileAndSaysWhy)
{
    work_.Write("REPORT.TXT", Source);
    GetParam().Make(work_);
    ASSERT_TRUE(work_.Holds(GetParam().Arj ? "REPORT.ARJ" : "REPORT.ZIP"));
    test::ProcessResult result = RunBnoxp(GetParam().Arj);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    ASSERT_TRUE(work_.Holds("REPORT.TXT")) << result.Output;
    EXPECT_EQ(work_.Read("REPORT.TXT"), Source);
    bool shown = false;
    for (const std::string& line : GetParam().Lines) {
        shown = shown || test::ShowsLine(result.Output, line);
    }
    EXPECT_TRUE(shown) << result.Output;
}

INSTANTIATE_TEST_SUITE_P(Archives, DamagedArchiveTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.Name; });

// The same run beside whole archives deletes the source.
TEST_F(BesideArchive, DeletesWhatAWholeZipGivesBack)
{
    work_.Write("REPORT.TXT", Source);
    Zip(work_, {"-9"});
    test::ProcessResult result = RunBnoxp(false);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(work_.Holds("REPORT.TXT")) << result.Output;
}

TEST_F(BesideArchive, DeletesWhatAWholeArjGivesBack)
{
    work_.Write("REPORT.TXT", Source);
    Arj(work_, "-m2");
    test::ProcessResult result = RunBnoxp(true);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(work_.Holds("REPORT.TXT")) << result.Output;
}

// With PC_MEMORY=80 DOS has 16 KiB, room for the environment but not for the
// check's history window of 32 KiB:
// the check reads the bytes back-references repeat from the file, and gives
// the same verdicts. A byte changed inside a phrase that repeats lies under a
// back-reference of the archive.
struct NoWindowCase {
    const char* Name;
    bool Arj;
    std::function<void(const TestFolder&)> Make;
    bool Changed;  // the file changed after it was packed: kept
};

// clang-format off
const NoWindowCase NoWindowCases[] = {
    {"WholeZip", false, [](const TestFolder& f) { Zip(f, {"-9"}); }, false},
    {"WholeArj", true, [](const TestFolder& f) { Arj(f, "-m2"); }, false},
    {"ZipOfTheFileBeforeAByteChanged", false, [](const TestFolder& f) { Zip(f, {"-9"}); }, true},
    {"ArjOfTheFileBeforeAByteChanged", true, [](const TestFolder& f) { Arj(f, "-m1"); }, true},
};
// clang-format on

class NoWindowTest : public BesideArchive, public testing::WithParamInterface<NoWindowCase> {};

TEST_P(NoWindowTest, ChecksThroughTheFile)
{
    work_.Write("REPORT.TXT", Source);
    GetParam().Make(work_);
    std::string changed = Source;
    changed[changed.find("quarterly", changed.size() / 2) + 2] = 'A';
    if (GetParam().Changed) {
        work_.Write("REPORT.TXT", changed);
    }
    test::ProcessResult result = RunBnoxp(GetParam().Arj, "80");
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(work_.Holds("REPORT.TXT"), GetParam().Changed) << result.Output;
    if (GetParam().Changed) {
        EXPECT_TRUE(test::ShowsLine(result.Output, GetParam().Arj ? ArjDiffers : ZipDiffers)) << result.Output;
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, NoWindowTest, testing::ValuesIn(NoWindowCases),
                         [](const testing::TestParamInfo<NoWindowCase>& info) { return info.param.Name; });

}  // namespace
