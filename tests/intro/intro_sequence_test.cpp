/*
 * Runs the logo sweep and then the whole program on an emulated PC, and checks what they leave in
 * display memory, in the back buffer, in the keyboard queue and in DOS memory. The fixture
 * rebuilds the state the sweep relies on: graphics mode, stars generated from state 0, an
 * allocated back buffer, two black surfaces and the palette. The whole run gets a PC of its own
 * and none of that preparation, because the program does its own.
 */
#include "intro/intro_sequence.h"

#include <gtest/gtest.h>

#include "intro/frame_buffer.h"
#include "intro/renderer.h"
#include "intro/star_field.h"
#include "intro/vga_routines.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/keyboard.h"
#include "machine/program.h"
#include "machine/vga.h"
#include "tests/support/test_pc.h"
#include "surface_probe.h"

namespace {

TEST(SwingLogoXOrigin, IsSevenPointSixTimesSRoundedPlus100)
{
    // Step 1 gives 107.6, rounded to 108; step 2 gives 115.2, rounded to 115; step 14 gives 206.4,
    // rounded to 206.
    const int16_t expected[SwingSteps] = {100, 108, 115, 123, 130, 138, 146, 153, 161, 168, 176, 184, 191, 199, 206};
    for (uint16_t s = 0; s < SwingSteps; ++s) {
        EXPECT_EQ(SwingLogoXOrigin(s), expected[s]) << "s " << s;
    }
}

// The program's set-up as its main sequence does it, on a PC of the test's own.
class Swing : public testing::Test {
protected:
    // As a member it exists before SetUp runs, so the machine calls there already have a PC to act
    // on.
    test::TestPc Pc;

    void SetUp() override
    {
        SetVideoMode(IntroMode::Graphics);
        // The generator's state must be set before InitStars draws from it, or the stars would
        // depend on earlier tests.
        RandomState = 0;
        InitStars();
        AllocBackBuffer();
        FillFrame(DisplayMemory, 0);
        FillFrame(BackBuffer, 0);
        SetIntroPalette();
    }
    void TearDown() override { FreeBackBuffer(); }

    static PixelSpan LogoOnScreen()
    {
        // Star colours run from 15 to 29, so stars in the picture do not widen the box.
        return SpanOf(ReadSurface(DisplayMemory), [](uint8_t colour) { return colour >= 6 && colour <= 9; });
    }
};

TEST_F(Swing, KeyAlreadyWaitingEndsTheSweepAfterTheMirroredFirstFrame)
{
    Pc.PressKey("a");
    uint64_t before = Pc.FramesCompleted();
    SwingLogo();
    EXPECT_EQ(Pc.FramesCompleted() - before, 1u);
    // Column spacing -7 from origin 206 puts position 14 at 206 - 98 = 108, lit from 109, and
    // position 1 at 199, lit up to 207.
    EXPECT_EQ(LogoOnScreen(), (PixelSpan{109, 207, 50, 129}));
    EXPECT_TRUE(KeyAvailable()) << "the key must stay unread";
}

TEST_F(Swing, SweepWithoutAKeyIsFifteenRefreshesEndingAtFullWidth)
{
    uint64_t before = Pc.FramesCompleted();
    SwingLogo();
    EXPECT_EQ(Pc.FramesCompleted() - before, SwingSteps);
    // Spacing 7 from origin 100 puts position 1 at 107, lit from 108, and position 14 at 198, lit
    // up to 206.
    EXPECT_EQ(LogoOnScreen(), (PixelSpan{108, 206, 50, 129}));
    EXPECT_EQ(SpanOf(ReadSurface(BackBuffer), [](uint8_t colour) { return colour != 0; }), PixelSpan{})
        << "the back buffer is emptied after each frame";
}

TEST(WholeRun, EndsInTextWithTheCreditLineTheKeyUnreadAndTheBufferFreed)
{
    test::TestPc pc{{"PC_KEYS", "30:a"}};
    uint16_t freeSegment = 0;
    // Allocating and freeing a block up front records the segment DOS hands out while nothing is
    // held; the same request after the run must get it again.
    ASSERT_EQ(DosAllocate(4000, freeSegment), DosError::None);
    DosFree(freeSegment);

    ProgramMain();

    EXPECT_EQ(BiosGetVideoMode(), IntroMode::Text);
    std::vector<std::string> rows = pc.TextRows();
    EXPECT_EQ(rows[0].substr(0, 49), "TREM intro for NORVIK BBS  -  CaLL +999 55 501234");
    uint8_t row = 0;
    uint8_t column = 0;
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(row, 1) << "the credit line ends with a line end";
    EXPECT_EQ(column, 0);
    ASSERT_TRUE(BiosKeyAvailable());
    // The low byte of a BIOS key is its character and the high byte its scan code.
    EXPECT_EQ(BiosReadKey() & 0xFF, 'a');
    uint16_t segment = 0;
    ASSERT_EQ(DosAllocate(4000, segment), DosError::None);
    EXPECT_EQ(segment, freeSegment) << "the back buffer was not given back";
}

}  // namespace
