// Only an entry that is a plain file gives the file back: an entry of the
// right name and bytes that the archive describes as a symlink, a folder, a
// volume label or a device is not compared, whatever its data. The kinds come
// from the formats: ZIP's "made by" system and external attributes (the DOS
// attribute byte, and on Unix the mode's type bits: 0100000 a file, 0120000
// a symlink), ARJ's file type (0 binary, 3 folder, 4 label, 6 Unix special)
// and access mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bnoxp/archive_check/archive_check.h"
#include "tests/archive_check/damaged_archive.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using test::SetArjEntryKind;
using test::SetZipEntryKind;
using test::TestFolder;

const std::string Text = "REPORT.OLD";  // also a symlink's target: its data

void Run(const TestFolder& folder, const std::vector<std::string>& arguments)
{
    test::ProcessResult result = test::RunProcess(arguments, {folder.Path(), {}});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
}

void Pkzip(const TestFolder& f)
{
    f.Write("REPORT.TXT", Text);
    Run(f, {PKZIP_PATH, "REPORT.ZIP", "REPORT.TXT"});
}

void Arj(const TestFolder& f)
{
    f.Write("REPORT.TXT", Text);
    Run(f, {"/usr/bin/arj", "a", "-y", "REPORT.ARJ", "REPORT.TXT"});
}

// The archiver packs a symlink as one; the file is then a plain one again,
// holding what the entry holds.
void PackedAsSymlink(const TestFolder& f, const std::vector<std::string>& packer, const std::string& contents)
{
    std::filesystem::create_symlink(Text, f / "REPORT.TXT");
    Run(f, packer);
    std::filesystem::remove(f / "REPORT.TXT");
    f.Write("REPORT.TXT", contents);
}

constexpr uint8_t ZipDos = 0;
constexpr uint8_t ZipUnix = 3;
constexpr uint8_t ZipMacintosh = 7;
constexpr uint8_t ZipNtfs = 10;
constexpr uint8_t ArjDos = 0;
constexpr uint8_t ArjUnix = 2;
constexpr uint8_t ArjAmiga = 3;
constexpr uint32_t Archive = 0x20;

uint32_t UnixMode(uint32_t mode)
{
    return mode << 16 | Archive;
}

struct KindCase {
    const char* What;
    std::function<void(const TestFolder&)> Prepare;
    const char* Archive;
    ArchiveCheck Expected;
};

// clang-format off
const KindCase Cases[] = {
    {"zip -y packs a symlink", [](const TestFolder& f) {
         PackedAsSymlink(f, {"/usr/bin/zip", "-q", "-y", "REPORT.ZIP", "REPORT.TXT"}, Text); },
     "REPORT.ZIP", ArchiveCheck::CannotCompare},
    {"a DOS volume label", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipDos, 0x28); },
     "REPORT.ZIP", ArchiveCheck::CannotCompare},
    {"a DOS folder", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipDos, 0x10); },
     "REPORT.ZIP", ArchiveCheck::CannotCompare},
    {"a Unix symlink", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipUnix, UnixMode(0120777)); },
     "REPORT.ZIP", ArchiveCheck::CannotCompare},
    {"a Unix device", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipUnix, UnixMode(0020644)); },
     "REPORT.ZIP", ArchiveCheck::CannotCompare},
    {"a Unix FIFO", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipUnix, UnixMode(0010644)); },
     "REPORT.ZIP", ArchiveCheck::CannotCompare},
    {"made on a Macintosh", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipMacintosh, Archive); },
     "REPORT.ZIP", ArchiveCheck::CannotCompare},
    {"a plain Unix file", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipUnix, UnixMode(0100644)); },
     "REPORT.ZIP", ArchiveCheck::Holds},
    {"a Unix file without a mode", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipUnix, Archive); },
     "REPORT.ZIP", ArchiveCheck::Holds},
    {"hidden, system and read-only on NTFS", [](const TestFolder& f) { Pkzip(f); SetZipEntryKind(f, "REPORT.ZIP", ZipNtfs, 0x27); },
     "REPORT.ZIP", ArchiveCheck::Holds},
    {"zip of a plain file", [](const TestFolder& f) { f.Write("REPORT.TXT", Text); Run(f, {"/usr/bin/zip", "-q", "REPORT.ZIP", "REPORT.TXT"}); },
     "REPORT.ZIP", ArchiveCheck::Holds},
    // arj keeps a symlink's target outside the data: the entry holds no bytes.
    {"arj packs a symlink", [](const TestFolder& f) {
         PackedAsSymlink(f, {"/usr/bin/arj", "a", "-y", "-a1", "REPORT.ARJ", "REPORT.TXT"}, ""); },
     "REPORT.ARJ", ArchiveCheck::CannotCompare},
    {"an arj folder", [](const TestFolder& f) { Arj(f); SetArjEntryKind(f, "REPORT.ARJ", ArjUnix, 3, 0010644); },
     "REPORT.ARJ", ArchiveCheck::CannotCompare},
    {"an arj volume label", [](const TestFolder& f) { Arj(f); SetArjEntryKind(f, "REPORT.ARJ", ArjUnix, 4, 0010644); },
     "REPORT.ARJ", ArchiveCheck::CannotCompare},
    {"an arj Unix special file", [](const TestFolder& f) { Arj(f); SetArjEntryKind(f, "REPORT.ARJ", ArjUnix, 6, 0010644); },
     "REPORT.ARJ", ArchiveCheck::CannotCompare},
    {"arj's Unix mode of a symlink", [](const TestFolder& f) { Arj(f); SetArjEntryKind(f, "REPORT.ARJ", ArjUnix, 0, 0040644); },
     "REPORT.ARJ", ArchiveCheck::CannotCompare},
    {"an arj DOS folder", [](const TestFolder& f) { Arj(f); SetArjEntryKind(f, "REPORT.ARJ", ArjDos, 0, 0x10); },
     "REPORT.ARJ", ArchiveCheck::CannotCompare},
    {"arj made on an Amiga", [](const TestFolder& f) { Arj(f); SetArjEntryKind(f, "REPORT.ARJ", ArjAmiga, 0, 0); },
     "REPORT.ARJ", ArchiveCheck::CannotCompare},
    {"an arj DOS file", [](const TestFolder& f) { Arj(f); SetArjEntryKind(f, "REPORT.ARJ", ArjDos, 0, 0x20); },
     "REPORT.ARJ", ArchiveCheck::Holds},
    {"arj of a plain file", Arj, "REPORT.ARJ", ArchiveCheck::Holds},
};
// clang-format on

void PrintTo(const KindCase& kind, std::ostream* out)
{
    *out << kind.What;
}

class EntryKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(EntryKindTest, OnlyAPlainFileGivesTheFileBack)
{
    TestFolder folder;
    GetParam().Prepare(folder);
    test::InFolder inside(folder.Path());
    ArchiveName archive;
    archive.Assign(GetParam().Archive);
    FileName file;
    file.Assign("REPORT.TXT");
    EXPECT_EQ(CheckArchiveHolds(archive, file), GetParam().Expected) << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EntryKindTest, testing::ValuesIn(Cases), test::NamedBy<&KindCase::What>());

// Why: the entry's bytes are right, and unzip still gives back no file.
TEST(ForgedEntryTest, UnzipMakesASymlinkOfAUnixSymlinkEntry)
{
    TestFolder folder;
    Pkzip(folder);
    SetZipEntryKind(folder, "REPORT.ZIP", ZipUnix, UnixMode(0120777));
    std::filesystem::create_directory(folder / "OUT");
    ::Run(folder, {"/usr/bin/unzip", "-q", "-d", "OUT", "REPORT.ZIP"});
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "OUT" / "REPORT.TXT"));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "OUT" / "REPORT.TXT"), Text);
}

}  // namespace
