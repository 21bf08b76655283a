#pragma once
// The VGA adapter and its video BIOS: port numbers, memory windows, and the
// INT 10h services the programs call.
#include <cstdint>

#include "machine/pc.h"

// One DAC entry: 6-bit intensities, always sent and read red, green, blue.
struct DacColour {
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
};

// One text-mode cell: code page 437 character, then attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct TextCell {
    uint8_t Character;
    uint8_t Attribute;
};

namespace VgaPort {
inline constexpr uint16_t AttributeController = 0x3C0;  // index/data flip-flop
inline constexpr uint16_t AttributeRead = 0x3C1;
inline constexpr uint16_t MiscOutputWrite = 0x3C2;
inline constexpr uint16_t SequencerIndex = 0x3C4;
inline constexpr uint16_t SequencerData = 0x3C5;
inline constexpr uint16_t DacMask = 0x3C6;
inline constexpr uint16_t DacReadIndex = 0x3C7;
inline constexpr uint16_t DacWriteIndex = 0x3C8;
inline constexpr uint16_t DacData = 0x3C9;
inline constexpr uint16_t MiscOutputRead = 0x3CC;
inline constexpr uint16_t GraphicsIndex = 0x3CE;
inline constexpr uint16_t GraphicsData = 0x3CF;
inline constexpr uint16_t CrtcIndex = 0x3D4;
inline constexpr uint16_t CrtcData = 0x3D5;
inline constexpr uint16_t InputStatus1 = 0x3DA;
}  // namespace VgaPort

// The indexes of the registers behind each index/data port pair (the
// attribute controller's behind its flip-flop).
namespace SequencerRegister {
inline constexpr uint8_t Reset = 0x00;
inline constexpr uint8_t ClockingMode = 0x01;
inline constexpr uint8_t MapMask = 0x02;
inline constexpr uint8_t CharacterMapSelect = 0x03;
inline constexpr uint8_t MemoryMode = 0x04;
}  // namespace SequencerRegister

namespace GraphicsRegister {
inline constexpr uint8_t SetReset = 0x00;
inline constexpr uint8_t EnableSetReset = 0x01;
inline constexpr uint8_t ColourCompare = 0x02;
inline constexpr uint8_t DataRotate = 0x03;
inline constexpr uint8_t ReadMapSelect = 0x04;
inline constexpr uint8_t Mode = 0x05;
inline constexpr uint8_t Miscellaneous = 0x06;
inline constexpr uint8_t ColourDontCare = 0x07;
inline constexpr uint8_t BitMask = 0x08;
}  // namespace GraphicsRegister

namespace CrtcRegister {
inline constexpr uint8_t Overflow = 0x07;
inline constexpr uint8_t MaximumScanLine = 0x09;
inline constexpr uint8_t CursorStart = 0x0A;
inline constexpr uint8_t CursorEnd = 0x0B;
inline constexpr uint8_t StartAddressHigh = 0x0C;
inline constexpr uint8_t StartAddressLow = 0x0D;
inline constexpr uint8_t CursorLocationHigh = 0x0E;
inline constexpr uint8_t CursorLocationLow = 0x0F;
inline constexpr uint8_t VerticalRetraceEnd = 0x11;
inline constexpr uint8_t Offset = 0x13;
}  // namespace CrtcRegister

namespace AttributeRegister {
inline constexpr uint8_t Palette = 0x00;  // 00h-0Fh, one a colour
inline constexpr uint8_t ModeControl = 0x10;
inline constexpr uint8_t Overscan = 0x11;
inline constexpr uint8_t ColourPlaneEnable = 0x12;
inline constexpr uint8_t PelPanning = 0x13;
inline constexpr uint8_t ColourSelect = 0x14;
}  // namespace AttributeRegister

// Input Status 1 bits.
namespace InputStatus {
inline constexpr uint8_t DisplayInactive = 0x01;  // horizontal blank, and all of the vertical interval
inline constexpr uint8_t VerticalRetrace = 0x08;
}  // namespace InputStatus

inline constexpr uint16_t GraphicsSegment = 0xA000;
inline constexpr uint16_t MonochromeTextSegment = 0xB000;
inline constexpr uint16_t ColourTextSegment = 0xB800;

namespace VideoMode {
inline constexpr uint8_t Colour80x25 = 0x03;
inline constexpr uint8_t Monochrome80x25 = 0x07;
inline constexpr uint8_t Graphics320x200 = 0x13;
}  // namespace VideoMode

// Font pointer selectors of INT 10h AX=1130h (BH).
namespace FontPointer8x8 {
inline constexpr uint8_t Int43 = 0x01;       // the graphics font vector
inline constexpr uint8_t RomLowHalf = 0x03;  // ROM 8x8, characters 00h-7Fh
}  // namespace FontPointer8x8

// INT 10h AH=00h: set mode (screen cleared, default palette, cursor home).
void BiosSetVideoMode(uint8_t mode);
// INT 10h AH=0Fh: the current mode (AL).
uint8_t BiosGetVideoMode();
// INT 10h AX=1112h BL=00h: load the ROM 8x8 font into block 0 and recalculate
// the rows, which gives 50 rows in mode 3.
void BiosLoad8x8Font();
// INT 10h AX=1130h, BH = selector: ES:BP.
FarPointer BiosGetFontPointer(uint8_t selector);
// INT 10h AH=02h / AH=03h, page 0, rows and columns from 0.
void BiosSetCursorPosition(uint8_t row, uint8_t column);
void BiosGetCursorPosition(uint8_t& row, uint8_t& column);
// INT 10h AH=08h, page 0: the attribute of the cell under the cursor.
uint8_t BiosReadAttributeAtCursor();
// BIOS data area: columns (0040:004A) and rows (0040:0084 + 1) of the text screen.
uint8_t BiosScreenColumns();
uint8_t BiosScreenRows();
// INT 10h AH=0Eh, page 0: teletype output at the cursor (7, 8, 10 and 13 act,
// wrap, and scroll at the bottom), as DOS writes a program's output.
void BiosTeletype(uint8_t character);
