// The DOS build's runtime on its own: entry code, console, command tail, exit
// codes, and the 8x8 glyphs behind the font pointer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/dosbox/dosbox_run.h"
#include "tests/support/file_contents.h"

namespace test {
namespace {

TEST(DosRuntimeTest, StartsWithZeroedDataAndConstructorsRun)
{
    DosDrive drive;
    drive.AddProgram("HELLO.COM");
    ASSERT_TRUE(drive.Run({"HELLO.COM one  two"}));
    // 7 comes from a static constructor; 1 would mean .bss was not cleared.
    EXPECT_EQ(drive.ExitCode(), 7);
    auto dump = drive.Dump();
    ASSERT_TRUE(dump);
    std::string screen = ScreenText(dump->Vga);
    EXPECT_NE(screen.find("Hello from the DOS build\n one  two\n"), std::string::npos) << screen;
}

// Exit code 2: DOSBox's own INT 43h pointer is the 8x16 font after AX=1112h,
// and the pointer the programs get shows the ROM 8x8 glyphs all the same.
TEST(DosRuntimeTest, FontPointerGivesThe8x8GlyphsIn80x50)
{
    DosDrive drive;
    drive.AddProgram("FONTPTR.COM");
    ASSERT_TRUE(drive.Run({"FONTPTR.COM"}));
    EXPECT_EQ(drive.ExitCode(), 2);
}

// INTRO short of memory, run by LOWMEM.COM with that many kilobytes left:
// its back buffer cannot be had, or the .COM itself does not fit its block.
// Either way the exit code and the line say so, on standard output, and the
// system's vectors are in place afterwards.
struct LowMemoryCase {
    const char* Name;
    int Kilobytes;
    int ExitCode;
    const char* Output;
};

void PrintTo(const LowMemoryCase& run, std::ostream* out)
{
    *out << run.Name;
}

const LowMemoryCase LowMemoryCases[] = {
    {"NoRoomForTheBackBuffer", 40, 203, "Runtime error 203 at AllocBackBuffer.\r\n"},
    {"NoRoomForTheProgramsStack", 12, 8, "Not enough memory\r\n"},
};

class DosLowMemoryTest : public testing::TestWithParam<LowMemoryCase> {};

TEST_P(DosLowMemoryTest, EndsWithItsCodeAndTheVectorsBack)
{
    const LowMemoryCase& run = GetParam();
    DosDrive drive;
    for (const char* program : {"LOWMEM.COM", "INTRO.COM", "VECTORS.COM"}) {
        drive.AddProgram(program);
    }
    ASSERT_TRUE(drive.Run(
        {"VECTORS.COM C:\\BEFORE.TXT", "LOWMEM.COM " + std::to_string(run.Kilobytes) + " C:\\INTRO.COM > C:\\OUT.TXT"},
        {"VECTORS.COM C:\\AFTER.TXT"}));
    EXPECT_EQ(drive.ExitCode(), run.ExitCode);
    EXPECT_EQ(test::FileContents(drive.Root() / "OUT.TXT"), run.Output);
    EXPECT_EQ(test::FileContents(drive.Root() / "AFTER.TXT"), test::FileContents(drive.Root() / "BEFORE.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DosLowMemoryTest, testing::ValuesIn(LowMemoryCases),
                         [](const testing::TestParamInfo<LowMemoryCase>& info) { return info.param.Name; });

// DOS 3.3 and later commit a file (AH=68h) through any handle of it; DOSBox
// reports DOS 5 and carries the service out, so B-NOXP's commit before a
// delete is a real one there, and a handle that is not open is a real failure.
TEST(DosRuntimeTest, CommitsAFileThroughAHandleOpenForReading)
{
    struct Case {
        const char* Line;
        int ExitCode;
    };
    const Case cases[] = {
        {"COMMIT.COM C:\\WRITTEN.TXT", 0},
        {"COMMIT.COM", 6},
    };
    for (const Case& c : cases) {
        DosDrive drive;
        drive.AddProgram("COMMIT.COM");
        ASSERT_TRUE(drive.Run({c.Line}));
        EXPECT_EQ(drive.ExitCode(), c.ExitCode) << c.Line;
    }
}

}  // namespace
}  // namespace test
