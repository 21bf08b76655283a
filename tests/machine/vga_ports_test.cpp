// The VGA's ports and memory window as a program reaches them.
#include <gtest/gtest.h>

#include "tests/support/test_pc.h"
#include "machine/pc.h"
#include "machine/vga.h"
#include "tests/machine/vga_sequences.h"

namespace {

using namespace test;

// Drives the VGA through port writes and far-pointer reads and writes, as a DOS program does, and
// checks the effect through the same routes or in the device state that TestPc exposes. Each test
// creates its TestPc first, because Out8, In8, PokeByte and PeekByte take no machine as an
// argument. Tests that set no mode rely on the machine starting in mode 3 with a blank screen.
// SameColour compares the three components of a DAC entry.
bool SameColour(DacColour a, DacColour b)
{
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

TEST(Dac, AnEntryChangesOnlyWhenItsBlueIsWritten)
{
    test::TestPc pc;
    DacColour before = pc.Dac(7);
    Out8(VgaPort::DacWriteIndex, 7);
    Out8(VgaPort::DacData, 1);
    EXPECT_TRUE(SameColour(pc.Dac(7), before)) << "after red";
    Out8(VgaPort::DacData, 2);
    // Time alone must not complete a half-written entry; red and green wait for the blue byte.
    pc.PassTime(50'000);
    EXPECT_TRUE(SameColour(pc.Dac(7), before)) << "after green, long after";
    Out8(VgaPort::DacData, 3);
    EXPECT_TRUE(SameColour(pc.Dac(7), DacColour{1, 2, 3}));
}

TEST(Dac, WritesAndReadsMoveToTheNextEntryAfterThreeBytes)
{
    test::TestPc pc;
    Out8(VgaPort::DacWriteIndex, 255);
    const uint8_t values[] = {10, 11, 12, 20, 21, 22};  // 255, then 0: the index wraps
    for (uint8_t value : values) {
        Out8(VgaPort::DacData, value);
    }
    EXPECT_TRUE(SameColour(pc.Dac(255), DacColour{10, 11, 12}));
    EXPECT_TRUE(SameColour(pc.Dac(0), DacColour{20, 21, 22}));
    // Reading has its own index port, and it too moves on after blue and wraps from 255 to 0.
    Out8(VgaPort::DacReadIndex, 255);
    for (uint8_t value : values) {
        EXPECT_EQ(In8(VgaPort::DacData), value);
    }
}

TEST(Dac, KeepsSixBitsAndTheReadIndexApartFromTheWriteIndex)
{
    test::TestPc pc;
    Out8(VgaPort::DacReadIndex, 1);
    EXPECT_EQ(In8(VgaPort::DacData), pc.Dac(1).Red);
    SetDacEntry(100, 0xFF, 0x40, 0x3F);  // a write in between does not move the read index
    EXPECT_EQ(In8(VgaPort::DacData), pc.Dac(1).Green);
    EXPECT_EQ(In8(VgaPort::DacData), pc.Dac(1).Blue);
    // Only the low six bits stay: FFh becomes 3Fh and 40h becomes 00h.
    EXPECT_TRUE(SameColour(pc.Dac(100), DacColour{0x3F, 0x00, 0x3F}));
}

TEST(AttributeController, ReadingTheStatusPortResetsTheFlipFlopToIndex)
{
    test::TestPc pc;
    Out8(VgaPort::AttributeController, 0x21);  // index 1 with the palette on
    (void)In8(VgaPort::InputStatus1);
    Out8(VgaPort::AttributeController, 0x22);  // an index again, not data for register 1
    Out8(VgaPort::AttributeController, 0x3F);
    EXPECT_EQ(pc.Vga().Attribute[1], 0x01);
    EXPECT_EQ(pc.Vga().Attribute[2], 0x3F);
    // Index 10h with bit 5 set, which keeps the palette on while the register is read.
    Out8(VgaPort::AttributeController, 0x30);
    EXPECT_EQ(In8(VgaPort::AttributeRead), 0x0C) << "mode control of mode 3 reads back through 3C1h";
}

// A CPU address in a given mode, with the plane and the offset in it where the byte must land.
struct Window {
    const char* Name;
    uint8_t Mode;
    FarPointer Address;
    int Plane;
    uint16_t PlaneOffset;
};

class VideoMemoryWindow : public testing::TestWithParam<Window> {};

TEST_P(VideoMemoryWindow, ByteGoesToItsPlaneAndReadsBack)
{
    test::TestPc pc;
    BiosSetVideoMode(GetParam().Mode);
    PokeByte(GetParam().Address, 0x5A);
    EXPECT_EQ(pc.PlaneByte(GetParam().Plane, GetParam().PlaneOffset), 0x5A);
    EXPECT_EQ(PeekByte(GetParam().Address), 0x5A);
}

INSTANTIATE_TEST_SUITE_P(Modes, VideoMemoryWindow,
                         testing::Values(Window{"TextCharacter", 3, {0xB800, 162}, 0, 162},
                                         Window{"TextAttribute", 3, {0xB800, 163}, 1, 162},
                                         Window{"MonochromeText", 7, {0xB000, 1}, 1, 0},
                                         Window{"Chain4Pixel", 0x13, {0xA000, 320 * 3 + 7}, 3, 320 * 3 + 4},
                                         Window{"Chain4LastPixel", 0x13, {0xA000, 63999}, 3, 63996}),
                         [](const testing::TestParamInfo<Window>& info) { return info.param.Name; });

TEST(VideoMemoryWindow, OutsideTheMappedWindowReadsFFAndWritesVanish)
{
    test::TestPc pc;
    PokeByte({0xA000, 0}, 0x12);  // mode 3 maps only B8000h-BFFFFh
    EXPECT_EQ(PeekByte({0xA000, 0}), 0xFF);
    // Still the blank of the mode 3 screen, so the write reached no plane.
    EXPECT_EQ(pc.PlaneByte(0, 0), ' ');
    PokeByte({0xB000, 0}, 0x12);
    EXPECT_EQ(PeekByte({0xB000, 0}), 0xFF);
}

TEST(AddressSpace, RomKeepsItsBytesAndUnmappedSpaceReadsFF)
{
    test::TestPc pc;
    FarPointer font = BiosGetFontPointer(FontPointer8x8::RomLowHalf);
    uint8_t romByte = PeekByte(FarAdd(font, 8 * 'A'));
    // The complement differs in every bit, so a write that got through would show.
    PokeByte(FarAdd(font, 8 * 'A'), static_cast<uint8_t>(~romByte));
    EXPECT_EQ(PeekByte(FarAdd(font, 8 * 'A')), romByte);
    EXPECT_EQ(PeekByte({0xD000, 0}), 0xFF);
    EXPECT_EQ(PeekByte({0xE000, 0x1234}), 0xFF);
}

TEST(AddressSpace, AddressesWrapAtOneMebibyteAndWordsWithinTheirSegment)
{
    test::TestPc pc;
    // FFFFh * 16 + 0510h is 100500h, which loses its top bit and becomes 00500h.
    PokeByte({0x0000, 0x0500}, 0x11);
    EXPECT_EQ(PeekByte({0xFFFF, 0x0510}), 0x11) << "FFFF:0510 is 00500h";
    // A known value at offset 0, so the 33h found there later can only be the word's high byte.
    PokeByte({0x2000, 0x0000}, 0x22);
    PokeWord({0x2000, 0xFFFF}, 0x3344);
    EXPECT_EQ(PeekByte({0x2000, 0xFFFF}), 0x44);
    EXPECT_EQ(PeekByte({0x2000, 0x0000}), 0x33) << "the high byte wraps to offset 0";
}

TEST(FontPlaneAccess, GlyphBytesLandInPlane2AndTextWorksAfterwards)
{
    test::TestPc pc;
    OpenFontPlane();
    // An odd offset, 2083, which odd/even addressing would send to another plane; OpenFontPlane
    // turns that off.
    PokeByte({0xA000, 'A' * 32 + 3}, 0x81);
    EXPECT_EQ(PeekByte({0xA000, 'A' * 32 + 3}), 0x81) << "read map 2";
    CloseFontPlane();
    EXPECT_EQ(pc.PlaneByte(2, 'A' * 32 + 3), 0x81);
    EXPECT_EQ(pc.PlaneByte(0, 'A' * 32 + 3), ' ') << "the glyph write reached plane 2 only";
    // Low byte 41h is the character for plane 0, high byte 1Fh the attribute for plane 1.
    PokeWord({0xB800, 0}, 0x1F41);
    EXPECT_EQ(pc.PlaneByte(0, 0), 'A');
    EXPECT_EQ(pc.PlaneByte(1, 0), 0x1F);
    EXPECT_EQ(pc.PlaneByte(2, 'A' * 32 + 3), 0x81);
}

}  // namespace
