// The video BIOS: mode sets, the 8x8 font, font pointers, cursor and teletype.
#include <gtest/gtest.h>

#include "machine/host/pc/rom_font.h"
#include "tests/support/test_pc.h"
#include "machine/pc.h"
#include "machine/vga.h"

namespace {

TEST(SetMode, Mode13hLoadsAll256DefaultColoursAndMode3OnlyTheFirst64)
{
    host::TestPc pc;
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
    EXPECT_EQ(pc.Dac(64).Blue, 5) << "entries above 63 keep their colours";
}

TEST(SetMode, ClearsTheScreenAndHomesTheCursor)
{
    host::TestPc pc;
    PokeWord({0xB800, 3998}, 0x4E58);
    BiosSetCursorPosition(10, 20);
    BiosSetVideoMode(VideoMode::Colour80x25);
    EXPECT_EQ(PeekWord({0xB800, 3998}), 0x0720);
    uint8_t row = 1;
    uint8_t column = 1;
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::CursorLocationHigh], 0);
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::CursorLocationLow], 0);
}

struct ModeFigures {
    const char* Name;
    uint8_t Mode;
    bool With8x8Font;
    uint8_t Columns;
    uint8_t Rows;
    uint8_t MaximumScanLine;
    FarPointer Int43Font;
};

class ModeSet : public testing::TestWithParam<ModeFigures> {};

TEST_P(ModeSet, LeavesTheBiosDataAreaRegistersAndFontVectorAsAVgaBios)
{
    host::TestPc pc;
    const ModeFigures& figures = GetParam();
    BiosSetVideoMode(figures.Mode);
    if (figures.With8x8Font) {
        BiosLoad8x8Font();
    }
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

TEST(FontPointer, GivesTheRom8x8GlyphsAfterThe8x8FontLoad)
{
    host::TestPc pc;
    BiosLoad8x8Font();
    for (uint8_t selector : {FontPointer8x8::Int43, FontPointer8x8::RomLowHalf}) {
        FarPointer font = BiosGetFontPointer(selector);
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(PeekByte(FarAdd(font, static_cast<uint16_t>('N' * 8 + row))), RomFont8x8['N' * 8 + row])
                << "selector " << int(selector) << " row " << row;
        }
    }
}

TEST(Load8x8Font, PutsTheGlyphsIntoPlane2AndTheCursorIntoTheSmallerCell)
{
    host::TestPc pc;
    BiosLoad8x8Font();
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(pc.PlaneByte(2, static_cast<uint16_t>(0xDB * 32 + row)), RomFont8x8[0xDB * 8 + row]);
    }
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::CursorStart], 6);
    EXPECT_EQ(pc.Vga().Crtc[CrtcRegister::CursorEnd], 7);
}

TEST(Teletype, WrapsAtTheRightEdgeAndScrollsAtTheBottom)
{
    host::TestPc pc;
    BiosSetCursorPosition(24, 79);
    BiosTeletype('X');
    uint8_t row = 0;
    uint8_t column = 0;
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(row, 24);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(pc.TextRows()[23].substr(79), "X") << "the bottom line moved up";
    BiosTeletype(8);
    BiosTeletype(13);
    BiosTeletype(7);
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(pc.Beeps(), 1u);
}

}  // namespace
