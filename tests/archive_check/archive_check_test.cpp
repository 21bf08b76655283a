// The check before a delete, on archives written by the real archivers: our
// pkzip, Info-ZIP's zip and Debian's arj.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bnoxp/archive_check/archive_check.h"
#include "tests/archive_check/damaged_archive.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"
#include "tests/support/case_name.h"

namespace {

using test::TestFolder;

void Run(const TestFolder& folder, const std::vector<std::string>& arguments)
{
    test::ProcessResult result = test::RunProcess(arguments, {folder.Path(), {}});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
}

void Pkzip(const TestFolder& folder, const std::string& archive, const std::string& file)
{
    Run(folder, {PKZIP_PATH, archive, file});
}

void Arj(const TestFolder& folder, const std::string& archive, const std::string& file)
{
    Run(folder, {"/usr/bin/arj", "a", "-y", archive, file});
}

void InfoZip(const TestFolder& folder, const std::string& archive, const std::string& file)
{
    Run(folder, {"/usr/bin/zip", "-q", archive, file});
}

void Truncate(const TestFolder& folder, const std::string& name, size_t length)
{
    std::filesystem::resize_file(folder / name, length);
}

uint16_t Word16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

// Gives the first file entry of an ARJ archive (no extended headers) a packed
// size that wraps the position back to that entry's own header.
void LoopArjBack(const TestFolder& folder, const std::string& archive)
{
    std::string bytes = folder.Read(archive);
    size_t entry = 4 + Word16(bytes, 2) + 4 + 2;  // after the archive header
    size_t data = entry + 4 + Word16(bytes, entry + 2) + 4 + 2;
    uint32_t size = static_cast<uint32_t>(0x100000000ull - (data - entry));
    for (int i = 0; i < 4; ++i) {
        bytes[entry + 4 + 12 + i] = static_cast<char>(size >> (8 * i));
    }
    folder.Write(archive, bytes);
}

struct CheckCase {
    const char* What;
    std::function<void(const TestFolder&)> Prepare;
    const char* Archive;
    const char* File;
    ArchiveCheck Expected;
};

const std::string Text = "Total files: one archive for every file.\r\n";
const std::string Large(70000, 'x');  // beyond 64 KiB and many read chunks

// Four spare bytes between the last central header and the end record, the
// directory's size in the end record grown to take them in: the directory no
// longer fills the space up to the end record.
void SpareBytesBeforeEndRecord(const TestFolder& folder, const std::string& archive)
{
    std::string zip = folder.Read(archive);
    size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    std::string record = zip.substr(end);
    record[12] = static_cast<char>(static_cast<uint8_t>(record[12]) + 4);  // one header of under 252 bytes
    folder.Write(archive, zip.substr(0, end) + std::string(4, '\0') + record);
}

// A fixed-code deflate block (final: 1, type: 01) whose first symbol is a
// match (length code 257, 0000001) at distance 1 (distance code 0, 00000),
// before any byte came out, then the end of the block (0000000); its 22 bits
// packed from the lowest bit up: 11000000 01000000 000000.
const std::string MatchBeforeTheStart = "\x03\x02\x00";

void BeginZipDataWith(const TestFolder& folder, const std::string& archive, const std::string& data)
{
    std::string zip = folder.Read(archive);
    zip.replace(test::FirstZipEntry(zip).Data, data.size(), data);
    folder.Write(archive, zip);
}

constexpr uint8_t Version45 = 45;  // ZIP64's; stored and deflate need 2.0
constexpr uint8_t Version20 = 20;

// One case a row, its archive made in one line.
// clang-format off
const CheckCase Cases[] = {
    {"our pkzip holds it",
     [](const TestFolder& f) { f.Write("REPORT.TXT", Text); Pkzip(f, "REPORT.ZIP", "REPORT.TXT"); },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::Holds},
    {"Info-ZIP holds it",
     [](const TestFolder& f) { f.Write("REPORT.TXT", Text); InfoZip(f, "REPORT.ZIP", "REPORT.TXT"); },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::Holds},
    {"arj holds it",
     [](const TestFolder& f) { f.Write("REPORT.TXT", Text); Arj(f, "REPORT.ARJ", "REPORT.TXT"); },
     "REPORT.ARJ", "REPORT.TXT", ArchiveCheck::Holds},
    {"arj holds it after other entries",
     [](const TestFolder& f) {
         f.Write("REPORT.DOC", Large);
         f.Write("REPORT.TXT", Text);
         Arj(f, "REPORT.ARJ", "REPORT.DOC");
         Arj(f, "REPORT.ARJ", "REPORT.TXT");
     },
     "REPORT.ARJ", "REPORT.TXT", ArchiveCheck::Holds},
    {"a large file in each format",
     [](const TestFolder& f) { f.Write("BIG.DAT", Large); Pkzip(f, "BIG.ZIP", "BIG.DAT"); },
     "BIG.ZIP", "BIG.DAT", ArchiveCheck::Holds},
    {"a large file in arj",
     [](const TestFolder& f) { f.Write("BIG.DAT", Large); Arj(f, "BIG.ARJ", "BIG.DAT"); },
     "BIG.ARJ", "BIG.DAT", ArchiveCheck::Holds},
    {"an empty file",
     [](const TestFolder& f) { f.Write("EMPTY", ""); Pkzip(f, "EM.ZIP", "EMPTY"); },
     "EM.ZIP", "EMPTY", ArchiveCheck::Holds},
    {"an empty file in arj",
     [](const TestFolder& f) { f.Write("EMPTY", ""); Arj(f, "EM.ARJ", "EMPTY"); },
     "EM.ARJ", "EMPTY", ArchiveCheck::Holds},
    {"the same name twice",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         InfoZip(f, "REPORT.ZIP", "REPORT.TXT");
         std::string zip = f.Read("REPORT.ZIP");
         size_t end = zip.rfind(std::string("PK\x05\x06", 4));
         size_t directory = static_cast<uint8_t>(zip[end + 16]) | (static_cast<uint8_t>(zip[end + 17]) << 8);
         std::string header = zip.substr(directory, end - directory);  // the one central header
         std::string record = zip.substr(end);
         record[8] = record[10] = 2;  // two entries on this disk, two in all
         record[12] = static_cast<char>(header.size() * 2);  // the directory's size
         f.Write("REPORT.ZIP", zip.substr(0, end) + header + record);
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::EntryTwice},
    {"a lower-case name in arj",
     [](const TestFolder& f) { f.Write("notes.txt", Text); Arj(f, "notes.ARJ", "notes.txt"); },
     "notes.ARJ", "notes.txt", ArchiveCheck::Holds},
    {"a long archive comment before the end",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         InfoZip(f, "REPORT.ZIP", "REPORT.TXT");
         test::ProcessResult r = test::RunProcess(
             {"/bin/sh", "-c", "head -c 3000 /dev/zero | tr '\\0' c | zip -q -z REPORT.ZIP"}, {f.Path(), {}});
         ASSERT_EQ(r.ExitCode, 0) << r.Output;
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::Holds},
    {"spare bytes between the directory and its end record",
     [](const TestFolder& f) { f.Write("REPORT.TXT", Text); InfoZip(f, "REPORT.ZIP", "REPORT.TXT"); SpareBytesBeforeEndRecord(f, "REPORT.ZIP"); },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    // The data is the file's; both headers agree on a CRC-32 that is not its.
    {"both zip headers with the same wrong crc-32",
     [](const TestFolder& f) { f.Write("REPORT.TXT", Text); InfoZip(f, "REPORT.ZIP", "REPORT.TXT"); test::ForgeCrc(f, "REPORT.ZIP", "other"); },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    {"an arj entry crc-32 wrong, its header crc remade",
     [](const TestFolder& f) { f.Write("REPORT.TXT", Text); Arj(f, "REPORT.ARJ", "REPORT.TXT"); test::ForgeCrc(f, "REPORT.ARJ", "other"); },
     "REPORT.ARJ", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    {"a stored entry whose central header needs version 4.5",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         Run(f, {"/usr/bin/zip", "-q", "-0", "REPORT.ZIP", "REPORT.TXT"});
         test::SetZipVersionNeeded(f, "REPORT.ZIP", Version45, Version20);
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::CannotCompare},
    {"a deflated entry whose local header needs version 4.5",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Large);
         InfoZip(f, "REPORT.ZIP", "REPORT.TXT");
         test::SetZipVersionNeeded(f, "REPORT.ZIP", Version20, Version45);
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::CannotCompare},
    {"a deflated match that reaches back before the data",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Large);
         InfoZip(f, "REPORT.ZIP", "REPORT.TXT");
         BeginZipDataWith(f, "REPORT.ZIP", MatchBeforeTheStart);
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    // Deflate packs the run of x as matches: the y meets one.
    {"changed inside a repeat",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Large);
         InfoZip(f, "REPORT.ZIP", "REPORT.TXT");
         f.Write("REPORT.TXT", Large.substr(0, 50000) + "y" + Large.substr(50001));
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::DataDiffers},
    {"no archive", [](const TestFolder& f) { f.Write("REPORT.TXT", Text); }, "REPORT.ZIP", "REPORT.TXT",
     ArchiveCheck::ArchiveMissing},
    {"the archive is a folder",
     [](const TestFolder& f) { f.Write("REPORT.TXT", Text); std::filesystem::create_directory(f / "REPORT.ZIP"); },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::ArchiveUnreadable},
    {"an empty archive file",
     [](const TestFolder& f) { f.Write("REPORT.TXT", Text); f.Write("REPORT.ZIP", ""); },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    {"a zip cut short",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Large);
         Pkzip(f, "REPORT.ZIP", "REPORT.TXT");
         Truncate(f, "REPORT.ZIP", 100);
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    {"an arj cut short",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Large);
         Arj(f, "REPORT.ARJ", "REPORT.TXT");
         Truncate(f, "REPORT.ARJ", 100);
     },
     "REPORT.ARJ", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    {"an arj entry whose packed size leads back to itself",
     [](const TestFolder& f) {
         f.Write("REPORT.DOC", Text);
         f.Write("REPORT.TXT", Text);
         Arj(f, "REPORT.ARJ", "REPORT.DOC");
         LoopArjBack(f, "REPORT.ARJ");
     },
     "REPORT.ARJ", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    {"an end record whose comment does not reach the end",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         f.Write("REPORT.ZIP", std::string("PK\x05\x06", 4) + std::string(16, '\0') + "\x05" + std::string(40, 'z'));
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::ArchiveDamaged},
    {"another file only",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         f.Write("REPORT.DOC", Text);
         Pkzip(f, "REPORT.ZIP", "REPORT.DOC");
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::EntryMissing},
    {"another file only, in arj",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         f.Write("REPORT.DOC", Text);
         Arj(f, "REPORT.ARJ", "REPORT.DOC");
     },
     "REPORT.ARJ", "REPORT.TXT", ArchiveCheck::EntryMissing},
    {"the name under a folder is not the file",
     [](const TestFolder& f) {
         std::filesystem::create_directory(f / "SUB");
         f.Write("SUB/REPORT.TXT", Text);
         f.Write("REPORT.TXT", Text);
         InfoZip(f, "REPORT.ZIP", "SUB/REPORT.TXT");
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::EntryMissing},
    {"another letter case is another name",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         f.Write("report.txt", Text);
         Pkzip(f, "REPORT.ZIP", "report.txt");
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::EntryMissing},
    {"changed after packing, same size",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         Pkzip(f, "REPORT.ZIP", "REPORT.TXT");
         f.Write("REPORT.TXT", "X" + Text.substr(1));
     },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::DataDiffers},
    {"grown after packing, in arj",
     [](const TestFolder& f) {
         f.Write("REPORT.TXT", Text);
         Arj(f, "REPORT.ARJ", "REPORT.TXT");
         f.Write("REPORT.TXT", Text + Text);
     },
     "REPORT.ARJ", "REPORT.TXT", ArchiveCheck::DataDiffers},
    // DOS sizes are 32 bits; ARJ would store this one modulo 2^32.
    {"a source of 4 GiB",
     [](const TestFolder& f) {
         f.Write("BIG.DAT", Text);
         Arj(f, "BIG.ARJ", "BIG.DAT");
         std::filesystem::resize_file(f / "BIG.DAT", 0x100000000ull + Text.size());  // sparse
     },
     "BIG.ARJ", "BIG.DAT", ArchiveCheck::CannotCompare},
    {"the source is gone", [](const TestFolder& f) { f.Write("OTHER", Text); Pkzip(f, "REPORT.ZIP", "OTHER"); },
     "REPORT.ZIP", "REPORT.TXT", ArchiveCheck::SourceUnreadable},
};
// clang-format on

class ArchiveCheckTest : public testing::TestWithParam<CheckCase> {};

// Words in a pseudo-random order (short and long matches), a stretch
// repeated 30000 bytes later (beyond ARJ's 26624-byte reach, inside
// deflate's 32 KiB), and pseudo-random bytes that no method can shrink
// (deflate's stored blocks).
std::string MixedContents()
{
    const char* words[] = {"total ", "files ", "archive ", "every ", "one ", "\r\n", "ZiNK-Ra ", "B-NoxP "};
    std::string text;
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    while (text.size() < 40000) {
        text += words[(next() >> 16) % 8];
    }
    text += text.substr(10000, 5000);
    for (int i = 0; i < 20000; ++i) {
        text += static_cast<char>(next() >> 24);
    }
    return text;
}

struct MethodCase {
    const char* What;
    std::vector<std::string> Packer;  // followed by the archive and the file
    const char* Archive;
};

const MethodCase Methods[] = {
    {"zip stored", {"/usr/bin/zip", "-q", "-0"}, "MIXED.ZIP"},
    {"zip fastest", {"/usr/bin/zip", "-q", "-1"}, "MIXED.ZIP"},
    {"zip best", {"/usr/bin/zip", "-q", "-9"}, "MIXED.ZIP"},
    {"our pkzip", {PKZIP_PATH}, "MIXED.ZIP"},
    {"arj stored", {"/usr/bin/arj", "a", "-y", "-m0"}, "MIXED.ARJ"},
    {"arj method 1", {"/usr/bin/arj", "a", "-y", "-m1"}, "MIXED.ARJ"},
    {"arj method 2", {"/usr/bin/arj", "a", "-y", "-m2"}, "MIXED.ARJ"},
    {"arj method 3", {"/usr/bin/arj", "a", "-y", "-m3"}, "MIXED.ARJ"},
    {"arj method 4", {"/usr/bin/arj", "a", "-y", "-m4"}, "MIXED.ARJ"},
};

class MethodTest : public testing::TestWithParam<MethodCase> {};

// Every method decodes back to the file; one byte changed in the file is
// then found, wherever the method put it.
TEST_P(MethodTest, GivesTheFileBackByteForByte)
{
    TestFolder folder;
    const std::string contents = MixedContents();
    folder.Write("MIXED.DAT", contents);
    std::vector<std::string> packer = GetParam().Packer;
    packer.insert(packer.end(), {GetParam().Archive, "MIXED.DAT"});
    ::Run(folder, packer);
    test::InFolder inside(folder.Path());
    ArchiveName archive;
    archive.Assign(GetParam().Archive);
    FileName file;
    file.Assign("MIXED.DAT");
    EXPECT_EQ(CheckArchiveHolds(archive, file), ArchiveCheck::Holds) << GetParam().What;
    for (size_t at : {size_t{0}, size_t{42000}, contents.size() - 1}) {
        std::string changed = contents;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        folder.Write("MIXED.DAT", changed);
        EXPECT_EQ(CheckArchiveHolds(archive, file), ArchiveCheck::DataDiffers) << GetParam().What << " at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, MethodTest, testing::ValuesIn(Methods), test::NamedBy<&MethodCase::What>());

// Bytes of the archive damaged one at a time, spread over the whole file:
// the decoders end on every one (the sanitizers watch every read), and the
// file is found whole only where the damage left its data as it was.
TEST_P(MethodTest, EndsOnEveryDamagedByte)
{
    TestFolder folder;
    const std::string contents = MixedContents().substr(0, 12000);
    folder.Write("MIXED.DAT", contents);
    std::vector<std::string> packer = GetParam().Packer;
    packer.insert(packer.end(), {GetParam().Archive, "MIXED.DAT"});
    ::Run(folder, packer);
    const std::string whole = folder.Read(GetParam().Archive);
    test::InFolder inside(folder.Path());
    ArchiveName archive;
    archive.Assign(GetParam().Archive);
    FileName file;
    file.Assign("MIXED.DAT");
    for (size_t at = 0; at < whole.size(); at += 1 + whole.size() / 150) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        folder.Write(GetParam().Archive, damaged);
        ArchiveCheck check = CheckArchiveHolds(archive, file);
        if (check == ArchiveCheck::Holds) {
            // Only a byte the unpacker does not read either: unzip / arj agree.
            std::vector<std::string> test =
                whole[0] == '\x60' ? std::vector<std::string>{"/usr/bin/arj", "t", GetParam().Archive}
                                   : std::vector<std::string>{"/usr/bin/unzip", "-tqq", GetParam().Archive};
            EXPECT_EQ(test::RunProcess(test, {folder.Path(), {}}).ExitCode, 0)
                << GetParam().What << " at " << at << " of " << whole.size();
        }
    }
}

TEST_P(ArchiveCheckTest, TellsWhetherTheArchiveHoldsTheFile)
{
    TestFolder folder;
    GetParam().Prepare(folder);
    test::InFolder inside(folder.Path());
    ArchiveName archive;
    archive.Assign(GetParam().Archive);
    FileName file;
    file.Assign(GetParam().File);
    EXPECT_EQ(CheckArchiveHolds(archive, file), GetParam().Expected) << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveCheckTest, testing::ValuesIn(Cases), test::NamedBy<&CheckCase::What>());

}  // namespace
