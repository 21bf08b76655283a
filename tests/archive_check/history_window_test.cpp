// The check's history window: 32 KiB of DOS memory borrowed while an entry is
// checked, holding the source before the block read last, so that
// back-references are compared with it instead of the file. Where DOS has no
// 32 KiB free, the check reads the file, with the same verdicts; either way
// the memory is DOS's again once the check ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bnoxp/archive_check/archive_check.h"
#include "bnoxp/archive_check/history_window.h"
#include "bnoxp/archive_check/source_match.h"
#include "machine/dos.h"
#include "machine/pc.h"
#include "tests/archive_check/damaged_archive.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using test::TestFolder;

constexpr uint16_t WindowParagraphs = 32768 / 16;
// PC_MEMORY 640: the arena runs from segment 1000h to A000h, less one header.
constexpr uint16_t AllFreeParagraphs = 0x8FFF;

// Bytes of no pattern (a linear congruential generator's high bytes).
std::string Noise(size_t bytes, uint32_t seed)
{
    std::string noise(bytes, '\0');
    for (char& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return noise;
}

// DOS's memory taken in window-sized blocks while it lives, as another
// program might hold it: the check then finds no window to borrow.
class DosMemoryTaken {
public:
    DosMemoryTaken()
    {
        uint16_t segment = 0;
        while (DosAllocate(WindowParagraphs, segment) == DosError::None) {
            segments_.push_back(segment);
        }
    }
    ~DosMemoryTaken()
    {
        for (uint16_t segment : segments_) {
            DosFree(segment);
        }
    }
    DosMemoryTaken(const DosMemoryTaken&) = delete;
    DosMemoryTaken& operator=(const DosMemoryTaken&) = delete;

private:
    std::vector<uint16_t> segments_;
};

// True when DOS can give all its memory in one block: nothing is left borrowed.
bool AllDosMemoryFree(uint16_t& segment)
{
    if (DosAllocate(AllFreeParagraphs, segment) != DosError::None) {
        return false;
    }
    DosFree(segment);
    return true;
}

struct CopyCase {
    const char* What;
    uint32_t Produced;  // source bytes passed before the copy
    uint32_t Distance;
    uint16_t Length;
    uint32_t Size;  // of the source
    bool Fits;      // within the source
};

// clang-format off
// The window is a ring of 32 KiB: the byte at offset N at N mod 32768.
const CopyCase CopyCases[] = {
    {"deflate's whole reach, 32 KiB back",                       40000, 32768, 258, 41000, true},
    {"ARJ's reach, 26 KiB back",                                 30000, 26624, 256, 31000, true},
    {"to the source's first byte, 32 KiB back",                  32768, 32768,   3, 33000, true},
    {"beyond the window's reach, from the file",                 70000, 40000, 100, 71000, true},
    {"across the ring's end",                                    66528,  1000,  20, 67000, true},
    {"from the ring's last byte",                                66535,  1000,   2, 67000, true},
    {"from the ring's first byte after it wrapped",              65836,   300,  10, 66000, true},
    {"from the window on into the block read last, overlapping", 1030,     40,  60,  2000, true},
    {"a run over its own output",                                5000,      1, 258,  6000, true},
    {"ending on the source's last byte",                         5980,   3000,  20,  6000, true},
    {"one byte past the source's end",                           5981,   3000,  20,  6000, false},
    {"from one byte before the source's start",                  100,     101,   3,  6000, false},
};
// clang-format on

// A source whose bytes from `produced` on repeat those `distance` back, for
// the run's `length` or as far as both exist, byte by byte as a copy makes
// them, so that a copy over its own output repeats a pattern; `changed`,
// when inside the run, names one byte altered.
std::string SourceFor(const CopyCase& copy, size_t changed)
{
    std::string source = Noise(copy.Size, copy.Produced ^ copy.Distance);
    for (uint32_t i = 0; i < copy.Length && copy.Produced + i < copy.Size && copy.Distance <= copy.Produced; ++i) {
        source[copy.Produced + i] = source[copy.Produced - copy.Distance + i];
    }
    if (copy.Fits && changed < copy.Length) {
        source[copy.Produced + changed] = static_cast<char>(source[copy.Produced + changed] ^ 0x40);
    }
    return source;
}

struct CopyOutcome {
    bool Copied;
    bool Differs;
    bool Whole;  // the rest of the source put after the copy matched too
};

// The source passed up to the copy, the copy, then the rest of the source.
CopyOutcome MatchWithCopy(const std::string& source, const CopyCase& copy, HistoryWindow window)
{
    TestFolder folder;
    folder.Write("SOURCE.DAT", source);
    test::InFolder inside(folder.Path());
    uint16_t handle = 0;
    EXPECT_EQ(DosOpenForReading("SOURCE.DAT", handle), DosError::None);
    SourceMatch match{};
    StartMatch(match, handle, static_cast<uint32_t>(source.size()), window);
    const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
    bool passed = true;
    for (uint32_t at = 0; at < copy.Produced && passed; at += 1000) {
        passed = PutBytes(match, bytes + at, static_cast<uint16_t>(std::min<uint32_t>(1000, copy.Produced - at)));
    }
    EXPECT_TRUE(passed);
    CopyOutcome outcome{CopyBack(match, copy.Distance, copy.Length), match.Differs, false};
    if (outcome.Copied) {
        uint32_t after = copy.Produced + copy.Length;
        outcome.Whole =
            PutBytes(match, bytes + after, static_cast<uint16_t>(source.size() - after)) && MatchedWhole(match);
    }
    DosClose(handle);
    return outcome;
}

class WindowCopyTest : public testing::TestWithParam<CopyCase> {};

// The same copy, with the window and through the file: a copy within the
// source matches and the rest after it; one byte changed at either end of
// the run is found; a copy outside the source fails.
TEST_P(WindowCopyTest, MatchesTheSourceWithTheWindowAndThroughTheFile)
{
    const CopyCase& copy = GetParam();
    HistoryWindow window = BorrowWindow();
    ASSERT_NE(window.Segment, 0) << "DOS lends 32 KiB of its 0x8FFF paragraphs";
    for (HistoryWindow used : {window, HistoryWindow{0}}) {
        const char* how = used.Segment != 0 ? " with the window" : " through the file";
        CopyOutcome whole = MatchWithCopy(SourceFor(copy, copy.Length), copy, used);
        EXPECT_EQ(whole.Copied, copy.Fits) << copy.What << how;
        EXPECT_EQ(whole.Whole, copy.Fits) << copy.What << how;
        if (!copy.Fits) {
            continue;
        }
        for (size_t changed : {size_t{0}, size_t{copy.Length - 1u}}) {
            CopyOutcome outcome = MatchWithCopy(SourceFor(copy, changed), copy, used);
            EXPECT_FALSE(outcome.Copied) << copy.What << how << ", byte " << changed << " changed";
            EXPECT_TRUE(outcome.Differs) << copy.What << how << ", byte " << changed << " changed";
        }
    }
    ReturnWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Copies, WindowCopyTest, testing::ValuesIn(CopyCases), test::NamedBy<&CopyCase::What>());

// Text that repeats itself from near and far: 26 KiB and 32 KiB back too.
std::string FarRepeatingText()
{
    const char* words[] = {"window ", "source ", "archive ", "check ", "back ", "\r\n", "B-NOXP ", "DOS "};
    std::string text;
    uint32_t state = 777;
    while (text.size() < 30000) {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % 8];
    }
    text += Noise(3000, 5);
    text += text.substr(text.size() - 32768 + 100, 4000);
    text += text.substr(text.size() - 26624, 4000);
    text += Noise(2000, 6) + text.substr(0, 20000);
    return text;
}

struct PackerCase {
    const char* What;
    std::vector<std::string> Packer;  // followed by the archive and the file
    const char* Archive;
};

const PackerCase Packers[] = {
    {"zip best", {"/usr/bin/zip", "-q", "-9"}, "TEXT.ZIP"},
    {"our pkzip", {PKZIP_PATH}, "TEXT.ZIP"},
    {"arj method 1", {"/usr/bin/arj", "a", "-y", "-m1"}, "TEXT.ARJ"},
    {"arj method 4", {"/usr/bin/arj", "a", "-y", "-m4"}, "TEXT.ARJ"},
};

class WindowVerdictTest : public testing::TestWithParam<PackerCase> {
protected:
    void SetUp() override
    {
        contents_ = FarRepeatingText();
        folder_.Write("TEXT.TXT", contents_);
        std::vector<std::string> packer = GetParam().Packer;
        packer.insert(packer.end(), {GetParam().Archive, "TEXT.TXT"});
        test::ProcessResult packed = test::RunProcess(packer, {folder_.Path(), {}});
        ASSERT_EQ(packed.ExitCode, 0) << packed.Output;
        ASSERT_TRUE(folder_.Holds(GetParam().Archive));
        archive_.Assign(GetParam().Archive);
        file_.Assign("TEXT.TXT");
    }

    // The check's verdict, and whether DOS had all its memory back after it.
    ArchiveCheck Check(bool& allFree)
    {
        test::InFolder inside(folder_.Path());
        ArchiveCheck check = CheckArchiveHolds(archive_, file_);
        uint16_t segment = 0;
        allFree = AllDosMemoryFree(segment);
        return check;
    }
    ArchiveCheck CheckWithoutWindow()
    {
        test::InFolder inside(folder_.Path());
        DosMemoryTaken taken;
        return CheckArchiveHolds(archive_, file_);
    }

    TestFolder folder_;
    std::string contents_;
    ArchiveName archive_;
    FileName file_;
};

// The file intact, changed in one byte at many places, and the archive
// damaged at many places: the check with the window and the check through
// the file give the same verdict each time, and after each DOS has all its
// memory back.
TEST_P(WindowVerdictTest, SameVerdictsWithAndWithoutTheWindow)
{
    bool allFree = false;
    EXPECT_EQ(Check(allFree), ArchiveCheck::Holds) << GetParam().What;
    EXPECT_TRUE(allFree);
    EXPECT_EQ(CheckWithoutWindow(), ArchiveCheck::Holds) << GetParam().What;
    for (size_t at = 0; at < contents_.size(); at += 4099) {
        std::string changed = contents_;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        folder_.Write("TEXT.TXT", changed);
        EXPECT_EQ(Check(allFree), ArchiveCheck::DataDiffers) << GetParam().What << ", file changed at " << at;
        EXPECT_TRUE(allFree) << "file changed at " << at;
        EXPECT_EQ(CheckWithoutWindow(), ArchiveCheck::DataDiffers) << GetParam().What << ", file changed at " << at;
    }
    folder_.Write("TEXT.TXT", contents_);
    const std::string whole = folder_.Read(GetParam().Archive);
    for (size_t at = 0; at < whole.size(); at += 1 + whole.size() / 60) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        folder_.Write(GetParam().Archive, damaged);
        ArchiveCheck withWindow = Check(allFree);
        EXPECT_TRUE(allFree) << "archive damaged at " << at;
        EXPECT_EQ(withWindow, CheckWithoutWindow()) << GetParam().What << ", archive damaged at " << at;
    }
}

// After a check, DOS's memory is as before it: the same block at the same
// segment, all of it free, the window's 32 KiB holding the source's bytes
// from 32 KiB before its end on (but for the last blocks read).
TEST_P(WindowVerdictTest, WindowHoldsTheSourceAndGoesBackToDos)
{
    uint16_t before = 0;
    ASSERT_EQ(DosAllocate(WindowParagraphs, before), DosError::None);
    DosFree(before);
    bool allFree = false;
    ASSERT_EQ(Check(allFree), ArchiveCheck::Holds);
    EXPECT_TRUE(allFree);
    uint16_t after = 0;
    ASSERT_EQ(DosAllocate(WindowParagraphs, after), DosError::None);
    EXPECT_EQ(after, before);
    std::vector<uint8_t> ring(32768);
    CopyFromFar(ring.data(), FarPointer{after, 0}, 32768);
    DosFree(after);
    const size_t size = contents_.size();
    for (size_t offset = size - 32768 + 1024; offset < size - 1024; ++offset) {
        ASSERT_EQ(ring[offset % 32768], static_cast<uint8_t>(contents_[offset])) << "source offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Packers, WindowVerdictTest, testing::ValuesIn(Packers), test::NamedBy<&PackerCase::What>());

}  // namespace
