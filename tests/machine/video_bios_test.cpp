// The video BIOS: mode sets, the 8x8 font, font pointers, cursor and teletype.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_pc.h"
#include "machine/pc.h"
#include "machine/vga.h"

namespace {

// Calls the video BIOS functions on a fresh TestPc and checks what they leave behind in the DAC,
// the CRTC registers, display memory, the BIOS data and the font pointers. Expectations that
// depend on the mode or the loaded font stand in parameter tables, one entry per case. Glyphs are
// compared as byte rows, which GlyphAt reads from a font through a far pointer and GlyphInPlane2
// from the VGA's own font memory. Where a case needs the 8x8 font, it is loaded after the mode
// set, since setting mode 3 brings in a 16-line font.
TEST(SetMode, Mode13hLoadsAll256DefaultColoursAndMode3OnlyTheFirst64)
{
    test::TestPc pc;
    // Fills the whole DAC with one value first, so entries the mode set loads can be told from
    // those it leaves. The index moves on by itself after every third byte.
    Out8(VgaPort::DacWriteIndex, 0);
    for (int i = 0; i < 256 * 3; ++i) {
        Out8(VgaPort::DacData, 63);
    }
    BiosSetVideoMode(VideoMode::Graphics320x200);
    EXPECT_EQ(pc.Dac(6).Green, 21) << "brown";
    EXPECT_EQ(pc.Dac(31).Red, 63) << "the top of the grey ramp";
    EXPECT_EQ(pc.Dac(255).Red, 0);
    Out8(VgaPort::DacWriteIndex, 0);
    for (int i = 0; i < 256 * 3; ++i) {
        Out8(VgaPort::DacData, 5);
    }
    BiosSetVideoMode(VideoMode::Colour80x25);
    EXPECT_EQ(pc.Dac(0x14).Green, 21) << "brown of the EGA palette";
    EXPECT_EQ(pc.Dac(63).Blue, 63);
    // Holds the 5 written above: the mode 3 load stops at entry 63.
    EXPECT_EQ(pc.Dac(64).Blue, 5) << "entries above 63 keep their colours";
}

TEST(SetMode, ClearsTheScreenAndHomesTheCursor)
{
    test::TestPc pc;
    // Offset 3998 is cell 1999, the last of 80x25; 4E58h is an X with attribute 4Eh.
    PokeWord({0xB800, 3998}, 0x4E58);
    BiosSetCursorPosition(10, 20);
    BiosSetVideoMode(VideoMode::Colour80x25);
    // A cleared cell is a space (20h) with attribute 07h.
    EXPECT_EQ(PeekWord({0xB800, 3998}), 0x0720);
    // Starts at 1, so the zeros checked below must come from the call.
    uint8_t row = 1;
    uint8_t column = 1;
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    // The position is kept twice, by the BIOS and in the CRTC, and a mode set has to home both.
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::CursorLocationHigh], 0);
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::CursorLocationLow], 0);
}

// What one mode set, with or without the 8x8 font load after it, must leave for a program to read.
struct ModeFigures {
    const char* Name;
    uint8_t Mode;
    bool With8x8Font;
    uint8_t Columns;
    uint8_t Rows;
    // The low five bits hold the scanlines of a row minus one: 4Fh gives 16, 47h gives 8 and 41h
    // gives 2.
    uint8_t MaximumScanLine;
    FarPointer Int43Font;
};

class ModeSet : public testing::TestWithParam<ModeFigures> {};

TEST_P(ModeSet, LeavesTheBiosDataAreaRegistersAndFontVectorAsAVgaBios)
{
    test::TestPc pc;
    const ModeFigures& figures = GetParam();
    BiosSetVideoMode(figures.Mode);
    if (figures.With8x8Font) {
        BiosLoad8x8Font();
    }
    // Loading the font changes the rows and the cell height, but the mode number stays 3.
    EXPECT_EQ(BiosGetVideoMode(), figures.Mode);
    EXPECT_EQ(BiosScreenColumns(), figures.Columns);
    EXPECT_EQ(BiosScreenRows(), figures.Rows);
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::MaximumScanLine], figures.MaximumScanLine);
    FarPointer font = BiosGetFontPointer(FontPointer8x8::Int43);
    EXPECT_EQ(font.Segment, figures.Int43Font.Segment);
    EXPECT_EQ(font.Offset, figures.Int43Font.Offset);
}

INSTANTIATE_TEST_SUITE_P(States, ModeSet,
                         testing::Values(ModeFigures{"Mode3", 3, false, 80, 25, 0x4F, {0xC000, 0x1700}},
                                         ModeFigures{"Mode3With8x8Font", 3, true, 80, 50, 0x47, {0xC000, 0x0100}},
                                         ModeFigures{"Mode13h", 0x13, false, 40, 25, 0x41, {0xC000, 0x0100}}),
                         [](const testing::TestParamInfo<ModeFigures>& info) { return info.param.Name; });

// Glyphs as the IBM PC's ROM fonts draw them, a byte a scanline, the leftmost
// dot the highest bit.
using Glyph = std::vector<uint8_t>;
const Glyph N8x8 = {0xC6, 0xE6, 0xF6, 0xDE, 0xCE, 0xC6, 0xC6, 0x00};
const Glyph M8x8 = {0xC6, 0xEE, 0xFE, 0xFE, 0xD6, 0xC6, 0xC6, 0x00};
const Glyph Zero8x8 = {0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00};
// Parentheses make eight bytes of FFh; braces would make a vector of the two values 8 and FFh.
const Glyph FullBlock8x8(8, 0xFF);
// The VGA's 9x16 alternates: M's and 0's strokes one dot wider apart, for
// the ninth column.
const Glyph M9x16 = {0x00, 0x00, 0xC3, 0xE7, 0xFF, 0xFF, 0xDB, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0x00, 0x00, 0x00, 0x00};
const Glyph Zero9x16 = {0x00, 0x00, 0x3C, 0x66, 0xC3, 0xC3, 0xDB, 0xDB, 0xC3, 0xC3, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00};

// Reads a glyph from a packed font, where code c starts at c * rows: 'N' (78) in an 8-line font is
// at offset 624. With 16 rows the largest offset is 4095, well within a segment.
Glyph GlyphAt(FarPointer font, uint8_t code, uint16_t rows)
{
    Glyph glyph;
    for (uint16_t row = 0; row < rows; ++row) {
        glyph.push_back(PeekByte(FarAdd(font, static_cast<uint16_t>(code * rows + row))));
    }
    return glyph;
}

// Plane 2 keeps a glyph slot of 32 bytes for each code.
Glyph GlyphInPlane2(const test::TestPc& pc, uint8_t code, size_t rows)
{
    Glyph glyph;
    for (size_t row = 0; row < rows; ++row) {
        glyph.push_back(pc.PlaneByte(2, static_cast<uint16_t>(code * 32 + row)));
    }
    return glyph;
}

TEST(FontPointer, GivesTheRom8x8GlyphsAfterThe8x8FontLoad)
{
    test::TestPc pc;
    // Needed for the Int43 selector, whose pointer leads to another font after a plain mode 3 set.
    BiosLoad8x8Font();
    for (uint8_t selector : {FontPointer8x8::Int43, FontPointer8x8::RomLowHalf}) {
        EXPECT_EQ(GlyphAt(BiosGetFontPointer(selector), 'N', 8), N8x8) << "selector " << int(selector);
    }
}

constexpr uint8_t Alternates9x16 = 0x07;
// The code byte, then 16 glyph rows, so entries start at offsets 0, 17, 34 and so on.
constexpr uint16_t AlternateEntryBytes = 1 + 16;

// Collects the code of each table entry in table order and steps over the glyph rows. A code of 0
// ends the table; the limit of 256 codes ends the loop even if no such byte turns up.
std::vector<uint8_t> AlternateCodes()
{
    const FarPointer table = BiosGetFontPointer(Alternates9x16);
    std::vector<uint8_t> codes;
    for (uint16_t offset = 0; PeekByte(FarAdd(table, offset)) != 0 && codes.size() < 256;
         offset = static_cast<uint16_t>(offset + AlternateEntryBytes)) {
        codes.push_back(PeekByte(FarAdd(table, offset)));
    }
    return codes;
}

TEST(FontPointer, The9x16AlternatesAreEntriesOfACodeAnd16RowsEndedByCode0)
{
    // Not named again, but the machine must exist while AlternateCodes reads its memory.
    test::TestPc pc;
    // The codes in which Px_IBM_VGA9 differs from Px_IBM_VGA8 at 16 pixels.
    const std::vector<uint8_t> expected = {0x1D, 0x30, 0x4D, 0x54, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x6D, 0x76,
                                           0x77, 0x78, 0x91, 0x9B, 0x9D, 0x9E, 0xAB, 0xAC, 0xE8, 0xED};
    // Compares order as well as content, so the table has to list its 21 codes in ascending order.
    EXPECT_EQ(AlternateCodes(), expected);
}

// The glyphs expected for M and 0; their lengths also set how many rows of the 32-byte slot are
// compared, 16 or 8.
struct FontLoadCase {
    const char* Name;
    uint8_t Mode;
    bool With8x8Font;
    Glyph M;
    Glyph Zero;
};

class FontLoad : public testing::TestWithParam<FontLoadCase> {};

// What plane 2 holds for two of the alternates' codes: their 9-dot rows after
// the mode set of a 9-dot text mode, the ROM's 8x8 glyphs after AX=1112h.
TEST_P(FontLoad, TheNineDotModesGetTheAlternatesAndThe8x8FontNone)
{
    test::TestPc pc;
    const FontLoadCase& load = GetParam();
    BiosSetVideoMode(load.Mode);
    if (load.With8x8Font) {
        BiosLoad8x8Font();
    }
    EXPECT_EQ(GlyphInPlane2(pc, 'M', load.M.size()), load.M);
    EXPECT_EQ(GlyphInPlane2(pc, '0', load.Zero.size()), load.Zero);
}

INSTANTIATE_TEST_SUITE_P(Modes, FontLoad,
                         testing::Values(FontLoadCase{"Mode3", VideoMode::Colour80x25, false, M9x16, Zero9x16},
                                         FontLoadCase{"Mode7", VideoMode::Monochrome80x25, false, M9x16, Zero9x16},
                                         FontLoadCase{"Mode3With8x8Font", VideoMode::Colour80x25, true, M8x8, Zero8x8}),
                         [](const testing::TestParamInfo<FontLoadCase>& info) { return info.param.Name; });

TEST(Load8x8Font, PutsTheGlyphsIntoPlane2AndTheCursorIntoTheSmallerCell)
{
    test::TestPc pc;
    BiosLoad8x8Font();
    EXPECT_EQ(GlyphInPlane2(pc, 0xDB, 8), FullBlock8x8);
    // Scanlines 6 and 7 are the last two of an 8-line cell; the cursor lines of a 16-line cell
    // would lie below it.
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::CursorStart], 6);
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::CursorEnd], 7);
}

TEST(Teletype, WrapsAtTheRightEdgeAndScrollsAtTheBottom)
{
    test::TestPc pc;
    // The bottom right cell, where one character causes both the wrap and the scroll.
    BiosSetCursorPosition(24, 79);
    BiosTeletype('X');
    uint8_t row = 0;
    uint8_t column = 0;
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(row, 24);
    EXPECT_EQ(column, 0);
    // X was written on row 24 and moved to row 23 by the scroll, still in column 79.
    EXPECT_EQ(pc.TextRows()[23].substr(79), "X") << "the bottom line moved up";
    // Backspace in column 0 has nowhere to go, carriage return keeps the column at 0, and the bell
    // (7) sounds without moving the cursor.
    BiosTeletype(8);
    BiosTeletype(13);
    BiosTeletype(7);
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(pc.Beeps(), 1u);
}

}  // namespace
