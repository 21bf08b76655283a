// The 80x50 screen under the scroller: mode, cursor, dash glyphs, the glyph
// table's address and the level position table.
#include <gtest/gtest.h>

#include "advert/screen_setup.h"
#include "machine/console.h"
#include "machine/host/pc/memory/rom_font.h"
#include "tests/support/test_pc.h"
#include "machine/vga.h"

namespace {

// Runs the screen preparation on an emulated PC and reads the outcome back from the BIOS, text
// memory and the VGA planes. SetUpScreen has to come before the font pointer is fetched in the
// glyph test, which compares the bytes behind that pointer with the ROM font. The position table
// and the sine need no machine, so their tests create none.
TEST(SetUpScreenTest, ClearedEightyByFiftyWithTheCursorParked)
{
    test::TestPc pc;
    // A yellow text colour set beforehand shows that the black foreground below comes from
    // SetUpScreen and not from the colour in force.
    SetTextColour(14);
    SetUpScreen();
    EXPECT_EQ(CurrentModeValue(), 0x103);
    EXPECT_EQ(BiosScreenRows(), 50);
    EXPECT_EQ(VideoSegment, ColourTextSegment);
    uint8_t row;
    uint8_t column;
    BiosGetCursorPosition(row, column);
    // BIOS rows count from 0, so 49 is the last of the 50.
    EXPECT_EQ(row, 49);
    EXPECT_EQ(column, 2);
    for (uint16_t cell = 0; cell < 4000; ++cell) {
        const uint16_t word = PeekWord(FarPointer{ColourTextSegment, static_cast<uint16_t>(cell * 2)});
        ASSERT_EQ(word & 0x0FFF, ' ') << cell;  // blank in a black foreground
    }
}

TEST(SetUpScreenTest, LoadsEightDashGlyphs)
{
    test::TestPc pc;
    SetUpScreen();
    for (int k = 0; k < 8; ++k) {
        for (int byte = 0; byte < 8; ++byte) {
            // Plane 2 keeps 32 bytes for each glyph, whatever its height. Glyph 128 + k has only
            // row k set, to its two rightmost pixels: for glyph 130 that is byte 130 * 32 + 2 =
            // 4162.
            ASSERT_EQ(pc.PlaneByte(2, static_cast<uint16_t>((128 + k) * 32 + byte)), byte == k ? 0x03 : 0x00)
                << "glyph " << 128 + k << " byte " << byte;
        }
    }
    // Text access is back: a cell written now reads back.
    PokeWord(FarPointer{ColourTextSegment, 0}, 0x0741);
    EXPECT_EQ(PeekWord(FarPointer{ColourTextSegment, 0}), 0x0741);
    // In text mode plane 0 takes the even bytes, the character codes.
    EXPECT_EQ(pc.PlaneByte(0, 0), 0x41);
}

TEST(GetFontPointerTest, PointsAtThe8x8Glyphs)
{
    test::TestPc pc;
    SetUpScreen();
    GetFontPointer();
    const int characters[] = {'C', 'a', '!', 0};
    for (int character : characters) {
        for (int row = 0; row < 8; ++row) {
            ASSERT_EQ(PeekByte(FarAdd(FontPointer, static_cast<uint16_t>(character * 8 + row))),
                      RomFont8x8[character * 8 + row])
                << character << " row " << row;
        }
    }
}

TEST(BuildPositionTableTest, LevelAtPixelRow310)
{
    BuildPositionTable();
    for (uint16_t position : PositionTable) {
        ASSERT_EQ(position, 310);
    }
}

struct SineCase {
    int16_t Amplitude;
    uint8_t Index;
    int16_t Expected;  // round(amplitude x sin(2 pi index / 255)), halves away from zero
};

// A full circle is 255 steps, so no index hits the quarter exactly: 64 gives 0.99998, which rounds
// to 100. The half circle falls between 127 and 128, hence 1 and then -1.
constexpr SineCase SineCases[] = {
    {0, 64, 0},     {100, 0, 0},    {100, 1, 2},    {100, 32, 71},    {100, 64, 100},
    {100, 100, 63}, {100, 127, 1},  {100, 128, -1}, {100, 191, -100}, {100, 200, -98},
    {10, 64, 10},   {10, 191, -10}, {-20, 64, -20}, {40, 21, 20},     {0, 255, 0},
};

TEST(RoundedSineTest, IntegerSineMatchesTheRoundedWave)
{
    for (const SineCase& c : SineCases) {
        EXPECT_EQ(RoundedSine(c.Amplitude, c.Index), c.Expected) << c.Amplitude << " x sin at " << int(c.Index);
    }
}

}  // namespace
