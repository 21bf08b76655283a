// The program's decoder writing into the emulated PC's text memory.
#include <gtest/gtest.h>

#include "advert/advert_picture.h"
#include "advert/crunched_screen.h"
#include "advert/screen_setup.h"
#include "machine/console.h"
#include "tests/support/test_pc.h"
#include "machine/vga.h"
#include "tools/crunch_decoder.h"

namespace {

// Decodes crunched streams straight into emulated text memory and compares the words found there.
// One test traces a tiny stream by hand; the other holds the whole picture against the separate
// decoder in tools, cell by cell.
uint16_t CellAt(uint16_t cell)
{
    return PeekWord(FarPointer{ColourTextSegment, static_cast<uint16_t>(cell * 2)});
}

TEST(UncrunchScreenTest, WritesCellsFromTheDestinationAndNothingElse)
{
    test::TestPc pc;
    // The filler makes any stray write visible.
    FillWords(FarPointer{ColourTextSegment, 0}, 0xEEEE, 4000);
    MoveCursor(7, 3);
    // 14 and 17 set the attribute to 0x1E, and 24 goes down a line to the starting column, cell 10
    // + 80 = 90. 26 with count 1 writes two b's; 25 lacks its count.
    const uint8_t stream[] = {14, 17, 'a', 24, 26, 1, 'b', 25};
    UncrunchScreen(stream, FarPointer{ColourTextSegment, 10 * 2}, sizeof stream);
    EXPECT_EQ(CellAt(9), 0xEEEE);
    EXPECT_EQ(CellAt(10), 0x1E00 | 'a');
    EXPECT_EQ(CellAt(11), 0xEEEE);
    EXPECT_EQ(CellAt(90), 0x1E00 | 'b');
    EXPECT_EQ(CellAt(91), 0x1E00 | 'b');
    EXPECT_EQ(CellAt(92), 0xEEEE);  // the cut-off blank run writes nothing
    uint8_t row;
    uint8_t column;
    BiosGetCursorPosition(row, column);
    // MoveCursor takes column 7, row 3 counted from 1; the BIOS counts from 0. Decoding leaves the
    // cursor there.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 6);
}

TEST(UncrunchScreenTest, PictureOnTheSetUpScreenLeavesTheClearedRows)
{
    test::TestPc pc;
    SetUpScreen();
    UncrunchScreen(AdvertPicture, FarPointer{ColourTextSegment, 0}, AdvertPictureLength);
    const crunch::Screen expected = crunch::DecodeStream({AdvertPicture, AdvertPictureLength});
    const uint16_t cleared = CellAt(80 * 49);  // row 50 is never written
    EXPECT_EQ(cleared & 0x0FFF, ' ');          // blank, black foreground
    for (uint16_t cell = 0; cell < 4000; ++cell) {
        const crunch::Cell& want = expected.Cells[cell];
        // Cells the stream skips must still hold the word the clear left.
        const uint16_t wanted = want.Written ? static_cast<uint16_t>(want.Character | (want.Attribute << 8)) : cleared;
        ASSERT_EQ(CellAt(cell), wanted) << "row " << cell / 80 + 1 << " column " << cell % 80 + 1;
    }
}

}  // namespace
