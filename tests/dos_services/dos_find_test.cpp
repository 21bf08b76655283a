// Find first/next and file reading over a real host folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "tests/support/test_folder.h"

namespace {

using test::InFolder;
using test::TestFolder;

// Walks one search from its first match to its last and sorts the names, so no test depends on the
// order in which the folder yields them. The sort goes by bytes: '-' (2Dh), '.' (2Eh), capitals,
// then lower case. Any error ends the loop, so a failed search looks like an empty one here.
std::vector<std::string> FindAll(const char* pattern, uint8_t attributes)
{
    std::vector<std::string> names;
    SearchRecord record{};
    for (uint8_t error = DosFindFirst(pattern, attributes, record); error == DosError::None;
         error = DosFindNext(record)) {
        names.emplace_back(record.Name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DosFindTest : public testing::Test {
protected:
    // Runs before each test on a new fixture object, so the entries are written again every time.
    // Beside the plain files there is an entry for each reason to be left out: a leading dot, a
    // four-letter extension, a folder, a link.
    void SetUp() override
    {
        folder_.Write("REPORT.TXT", "report");
        folder_.Write("notes.zip", "zip");
        folder_.Write(".HIDDEN", "h");
        folder_.Write("-d", "switch");
        folder_.Write("LONGNAME.TEXT", "long");
        std::filesystem::create_directory(folder_ / "SUBDIR");
        // The target is relative to the link's own folder, so this one leads to a real file and
        // must be left out merely for being a link; the next one leads nowhere.
        std::filesystem::create_symlink("REPORT.TXT", folder_ / "LINK.TXT");
        std::filesystem::create_symlink("NOWHERE", folder_ / "DANGLING");
    }

    TestFolder folder_;
};

TEST_F(DosFindTest, ReturnsOrdinaryFilesOnly)
{
    InFolder inside(folder_.Path());
    EXPECT_EQ(FindAll("*.*", FileAttribute::Archive), (std::vector<std::string>{"-d", "REPORT.TXT", "notes.zip"}));
}

TEST_F(DosFindTest, ReturnsDotNamesWhenHiddenFilesAreAskedFor)
{
    InFolder inside(folder_.Path());
    EXPECT_EQ(FindAll("*.*", FileAttribute::Archive | FileAttribute::Hidden),
              (std::vector<std::string>{"-d", ".HIDDEN", "REPORT.TXT", "notes.zip"}));
}

TEST_F(DosFindTest, FillsTheSearchRecord)
{
    InFolder inside(folder_.Path());
    // This replaces the whole mode, so the write bits go, which must show up as ReadOnly beside
    // Archive.
    std::filesystem::permissions(folder_ / "REPORT.TXT", std::filesystem::perms::owner_read);
    SearchRecord record{};
    ASSERT_EQ(DosFindFirst("REPORT.*", FileAttribute::Archive, record), DosError::None);
    EXPECT_STREQ(record.Name, "REPORT.TXT");
    EXPECT_EQ(record.Size, 6u);
    EXPECT_EQ(record.Attribute, FileAttribute::Archive | FileAttribute::ReadOnly);
    // A DOS date keeps the years since 1980 above nine bits of month and day, so the shift leaves
    // 44 for 2024.
    EXPECT_GE(record.Date >> 9, 2024 - 1980);  // made just now
    EXPECT_EQ(DosFindNext(record), DosError::NoMoreFiles);
    // Asked again after its end, a search must stay ended and not start over.
    EXPECT_EQ(DosFindNext(record), DosError::NoMoreFiles);
}

TEST_F(DosFindTest, ReportsNoMatchAndPaths)
{
    InFolder inside(folder_.Path());
    SearchRecord record{};
    EXPECT_EQ(DosFindFirst("*.DOC", FileAttribute::Archive, record), DosError::NoMoreFiles);
    // SUBDIR exists, yet a pattern with a folder in it gives a different error from a mere lack of
    // matches.
    EXPECT_EQ(DosFindFirst("SUBDIR/*.*", FileAttribute::Archive, record), DosError::PathNotFound);
}

TEST_F(DosFindTest, KeepsTwoSearchesApart)
{
    InFolder inside(folder_.Path());
    folder_.Write("B.TXT", "b");
    SearchRecord texts{};
    SearchRecord all{};
    ASSERT_EQ(DosFindFirst("*.TXT", FileAttribute::Archive, texts), DosError::None);
    // Starting this search in the middle of the first would disturb it if the position were shared
    // instead of kept for each record. Four files match here, so this one still has more to give
    // after the other has run out.
    ASSERT_EQ(DosFindFirst("*.*", FileAttribute::Archive, all), DosError::None);
    std::vector<std::string> names{texts.Name};
    while (DosFindNext(texts) == DosError::None) {
        names.emplace_back(texts.Name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "REPORT.TXT"}));
    EXPECT_EQ(DosFindNext(all), DosError::None);
}

// A DOS directory entry holds a 32-bit size: 2^32 - 1 bytes is the most.
TEST_F(DosFindTest, LeavesOutFilesOfFourGibibytesOrMore)
{
    InFolder inside(folder_.Path());
    folder_.Write("EDGE.DAT", "");
    folder_.Write("HUGE.DAT", "");
    std::filesystem::resize_file(folder_ / "EDGE.DAT", 0xFFFFFFFFull);  // sparse: no disk space used
    std::filesystem::resize_file(folder_ / "HUGE.DAT", 0x100000000ull);
    SearchRecord record{};
    // Whichever file the folder yields first, HUGE.DAT must be passed over: its 2^32 bytes cut to
    // 32 bits would read as size 0.
    ASSERT_EQ(DosFindFirst("*.DAT", FileAttribute::Archive, record), DosError::None);
    EXPECT_STREQ(record.Name, "EDGE.DAT");
    EXPECT_EQ(record.Size, 0xFFFFFFFFu);
    EXPECT_EQ(DosFindNext(record), DosError::NoMoreFiles);
}

TEST(DosFileTest, ReadsSeeksAndReportsErrors)
{
    TestFolder folder;
    folder.Write("DATA.BIN", "0123456789");
    std::filesystem::create_directory(folder / "SUBDIR");
    InFolder inside(folder.Path());

    uint16_t handle = 0;
    EXPECT_EQ(DosOpenForReading("MISSING", handle), DosError::FileNotFound);
    EXPECT_EQ(DosOpenForReading("DATA.BIN/X", handle), DosError::PathNotFound);
    EXPECT_EQ(DosOpenForReading("SUBDIR", handle), DosError::AccessDenied);
    ASSERT_EQ(mkfifo("PIPE.ZIP", 0600), 0);
    EXPECT_EQ(DosOpenForReading("PIPE.ZIP", handle), DosError::AccessDenied);  // no writer: opening would wait for good
    EXPECT_EQ(DosOpenForReading("/dev/null", handle), DosError::AccessDenied);

    ASSERT_EQ(DosOpenForReading("DATA.BIN", handle), DosError::None);
    // DOS gives a program handles 0 to 4 for its standard devices, so files start at 5.
    EXPECT_GE(handle, 5);
    uint32_t position = 0;
    EXPECT_EQ(DosSeek(handle, -3, SeekFromEnd, position), DosError::None);
    EXPECT_EQ(position, 7u);
    char bytes[8] = {};
    uint16_t got = 0;
    EXPECT_EQ(DosRead(handle, bytes, sizeof bytes, got), DosError::None);
    EXPECT_EQ(std::string(bytes, got), "789");  // a short read at the end is no error
    EXPECT_EQ(DosRead(handle, bytes, sizeof bytes, got), DosError::None);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(DosSeek(handle, 0, 3, position), DosError::InvalidFunction);  // no such origin
    DosClose(handle);
    EXPECT_EQ(DosRead(handle, bytes, 1, got), DosError::InvalidHandle);
    EXPECT_EQ(DosSeek(handle, 0, SeekFromStart, position), DosError::InvalidHandle);
}

// DOS keeps a file's pointer in 32 bits unsigned and adds a seek's offset to
// its origin modulo 2^32: a 2.5 GB file is read past 2 GiB like any other,
// and 0xFFFFFFFF from a place is one byte back.
TEST(DosFileTest, PositionsAreThirtyTwoBitsUnsigned)
{
    TestFolder folder;
    constexpr uint32_t Size = 2500000000u;  // past 2^31: a signed position would be negative
    {
        std::ofstream file(folder / "BIG.DAT", std::ios::binary);
        // Four bytes written from here make the file exactly Size long. The end of the block
        // closes the stream, so they are in the file before its size is checked.
        file.seekp(Size - 4);
        file << "TAIL";  // the rest is a hole: no disk space used
    }
    ASSERT_EQ(std::filesystem::file_size(folder / "BIG.DAT"), Size);
    InFolder inside(folder.Path());
    uint16_t handle = 0;
    ASSERT_EQ(DosOpenForReading("BIG.DAT", handle), DosError::None);
    struct Case {
        uint32_t Offset;
        uint8_t Origin;
        uint32_t Reached;
    };
    // The order of the rows matters, since all of them move the same handle: the third leaves it
    // at Size - 4, and the fourth counts from there. In the third, 2500000000 + 4294967292 wraps
    // modulo 2^32 to 2499999996.
    const Case cases[] = {
        {Size - 4, SeekFromStart, Size - 4},       {0, SeekFromEnd, Size}, {0xFFFFFFFCu, SeekFromEnd, Size - 4},  // -4
        {0xFFFFFFFFu, SeekFromCurrent, Size - 5},   // -1 from there
        {0xFFFFFFFFu, SeekFromStart, 0xFFFFFFFFu},  // past the end, as DOS allows
    };
    for (const Case& c : cases) {
        uint32_t position = 0;
        EXPECT_EQ(DosSeek(handle, c.Offset, c.Origin, position), DosError::None) << c.Offset;
        EXPECT_EQ(position, c.Reached) << c.Offset;
    }
    uint32_t position = 0;
    // The last row left the pointer past the end, so it is set anew, one byte before the tail. The
    // eight-byte read then gets only five bytes: the last zero of the hole and TAIL.
    ASSERT_EQ(DosSeek(handle, Size - 5, SeekFromStart, position), DosError::None);
    char bytes[8] = {};
    uint16_t got = 0;
    EXPECT_EQ(DosRead(handle, bytes, sizeof bytes, got), DosError::None);
    EXPECT_EQ(std::string(bytes, got), std::string("\0TAIL", 5));
    DosClose(handle);
}

}  // namespace
