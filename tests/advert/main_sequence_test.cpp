// Whole runs of the advert in-process, with scripted keys.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "advert/advert_picture.h"
#include "advert/crunched_screen.h"
#include "advert/gradient.h"
#include "advert/scroller.h"
#include "advert/screen_setup.h"
#include "machine/console.h"
#include "tests/support/test_pc.h"
#include "machine/program.h"
#include "machine/vga.h"

namespace {

// Runs the advert on a test PC whose PC_KEYS setting presses keys at given frames. One test goes
// through ProgramMain and compares mode, palette and text with a fresh colour text screen. Another
// calls the setup steps itself, so that it can look at text memory when the scroller returns. The
// last one checks how the process ends on Ctrl-Break.
std::array<DacColour, 256> Palette(const test::TestPc& pc)
{
    std::array<DacColour, 256> palette;
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i)] = pc.Dac(static_cast<uint8_t>(i));
    }
    return palette;
}

bool SamePalette(const std::array<DacColour, 256>& a, const std::array<DacColour, 256>& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Red != b[i].Red || a[i].Green != b[i].Green || a[i].Blue != b[i].Blue) {
            return false;
        }
    }
    return true;
}

struct StartCase {
    std::string Name;
    uint16_t StartMode;
};

class AdvertRunTest : public testing::TestWithParam<StartCase> {};

TEST_P(AdvertRunTest, EndsIn80x25WithTheDefaultPalette)
{
    test::TestPc pc({{"PC_KEYS", "40:a,400:b"}}, false);
    SetTextMode(3);
    // Taken in mode 3 before the start mode is set, because the program must end with this palette
    // wherever it began.
    const auto defaults = Palette(pc);
    SetTextMode(GetParam().StartMode);
    ConsoleStart();
    FrameCount = 0;  // program-wide state starts at zero in every run
    ProgramMain();
    EXPECT_EQ(CurrentModeValue(), 3);
    EXPECT_EQ(BiosScreenRows(), 25);
    EXPECT_TRUE(SamePalette(Palette(pc), defaults));
    // The screen must be left blank as well: a row with anything but spaces fails.
    for (const std::string& row : pc.TextRows()) {
        EXPECT_EQ(row.find_first_not_of(' '), std::string::npos) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(StartModes, AdvertRunTest,
                         testing::Values(StartCase{"Colour80x25", 3}, StartCase{"Colour80x50", 0x103},
                                         StartCase{"Colour40x25", 1}, StartCase{"Monochrome", 7}),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.Name; });

class ScrollerStartTest : public testing::TestWithParam<StartCase> {};

// A key at frame 30 falls inside the fourth character ("L" of " CaLL"), which
// is finished before the scroller returns.
TEST_P(ScrollerStartTest, DotsShowInColourTextMemory)
{
    test::TestPc pc({{"PC_KEYS", "30:a"}}, false);
    SetTextMode(GetParam().StartMode);
    ConsoleStart();
    // The scroller is started after the screen, the font pointer, the position table and the
    // picture are in place.
    SetUpScreen();
    GetFontPointer();
    BuildPositionTable();
    UncrunchScreen(AdvertPicture, FarPointer{ColourTextSegment, 0}, AdvertPictureLength);
    // Read after the setup, so frames spent there do not count.
    const uint64_t start = pc.FramesCompleted();
    RunScroller();
    EXPECT_EQ((pc.FramesCompleted() - start) % 8, 0u);
    // A character takes 8 frames. The fourth covers frames 24 to 31, so a key at 30 lets it run on
    // to 32.
    EXPECT_EQ(pc.FramesCompleted() - start, 32u);
    // The key is still waiting: the scroller notices it without taking it.
    EXPECT_TRUE(KeyAvailable());
    int dots = 0;
    // Eight rows, from index 38 to 45. A cell has two bytes, character first, hence the offset of
    // cell * 2.
    for (uint16_t cell = 38 * 80; cell < 46 * 80; ++cell) {
        const uint8_t character = PeekByte(FarPointer{ColourTextSegment, static_cast<uint16_t>(cell * 2)});
        ASSERT_TRUE(character == ' ' || character == 0xFE) << cell;
        dots += character == 0xFE;
    }
    // Keeps an empty band of blanks from passing the check in the loop.
    EXPECT_GT(dots, 20);
}

// With the monochrome start the dots must still be in the colour segment, so the setup has to
// leave mode 7.
INSTANTIATE_TEST_SUITE_P(StartModes, ScrollerStartTest,
                         testing::Values(StartCase{"Colour80x25", 3}, StartCase{"Monochrome", 7}),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.Name; });

TEST(AdvertBreakTest, CtrlBreakDuringTheScrollerEndsWith255)
{
    // The break ends the whole process, so googletest runs this block in a child. The test PC is
    // made inside it, and a normal return from ProgramMain would fail the test.
    EXPECT_EXIT(
        {
            test::TestPc pc(test::TestPc::SettingValues{{"PC_KEYS", "30:Ctrl-Break"}});
            ProgramMain();
        },
        testing::ExitedWithCode(255), "");
}

}  // namespace
