// What the beam draws: mid-frame DAC changes and uploaded glyphs.
#include <gtest/gtest.h>

#include "machine/console.h"
#include "tests/support/test_pc.h"
#include "machine/pc.h"
#include "machine/vga.h"
#include "tests/machine/vga_sequences.h"

namespace {

using namespace test;

// Counts horizontal blanks from the top of the frame: returns in line `line`'s blank.
void WaitForBlankOfLine(int line)
{
    while ((In8(VgaPort::InputStatus1) & InputStatus::DisplayInactive) != 0) {
    }
    for (int seen = 0; seen <= line; ++seen) {
        while ((In8(VgaPort::InputStatus1) & InputStatus::DisplayInactive) == 0) {
        }
        // For the lines before the wanted one the blank has to end first, or the next pass would
        // count the same blank again. For the wanted line the function returns inside it.
        if (seen < line) {
            while ((In8(VgaPort::InputStatus1) & InputStatus::DisplayInactive) != 0) {
            }
        }
    }
}

class MidFrameDac : public testing::TestWithParam<int> {};

TEST_P(MidFrameDac, AChangeInTheBlankOfLineNShowsFromLineNPlusOne)
{
    const int line = GetParam();
    test::TestPc pc;
    SetTextMode(3);
    // Capturing has to be on before the frame under test starts, since LastFrame reads that frame
    // afterwards.
    pc.CaptureEveryFrame(true);
    WaitRetraceStart();
    WaitForBlankOfLine(line);
    // Entry 0 is the background of the empty screen. DAC channels have six bits, so 63 is full red
    // and shows as 0xFF0000.
    SetDacEntry(0, 63, 0, 0);
    // The next retrace ends the frame in which the change was made, so it holds both colours.
    WaitRetraceStart();
    const host::Picture& frame = pc.LastFrame();
    ASSERT_EQ(frame.Height, 400);
    for (int y : {0, line, line + 1, 399}) {
        if (y < 0 || y > 399) {
            continue;
        }
        EXPECT_EQ(frame.At(100, y), y <= line ? 0x000000u : 0xFF0000u) << "line " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, MidFrameDac, testing::Values(0, 1, 99, 200, 398), testing::PrintToStringParamName());

TEST(Picture, AnUploadedGlyphShowsWhereverItsCharacterStands)
{
    test::TestPc pc;
    const uint8_t glyph[16] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81,
                               0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
    DisableInterrupts();
    OpenFontPlane();
    // The font plane keeps 32 bytes for each character, although a glyph of this mode uses only
    // the first 16.
    CopyToFar({GraphicsSegment, 'Q' * 32}, glyph, sizeof glyph);
    CloseFontPlane();
    EnableInterrupts();
    MoveCursor(1, 3);
    WriteText("Q");
    // Row 24, not 25: a character in the last column of the bottom row would scroll the screen and
    // move both glyphs.
    MoveCursor(80, 24);
    WriteText("Q");
    host::Picture frame = pc.RenderNextFrame();
    for (auto [left, top] : {std::pair{0, 32}, std::pair{79 * 9, 23 * 16}}) {
        for (int row = 0; row < 16; ++row) {
            for (int dot = 0; dot < 8; ++dot) {
                bool on = (glyph[row] & (0x80 >> dot)) != 0;
                EXPECT_EQ(frame.At(left + dot, top + row), on ? 0xAAAAAAu : 0x000000u)
                    << "cell at " << left << "," << top << " row " << row << " dot " << dot;
            }
        }
    }
}

}  // namespace
