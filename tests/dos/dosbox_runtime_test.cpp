// The DOS build's runtime on its own: entry code, console, command tail, exit
// codes, and the 8x8 glyphs behind the font pointer.
#include <gtest/gtest.h>

#include "tests/dos/dosbox_run.h"

namespace dostest {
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

}  // namespace
}  // namespace dostest
