#pragma once
// Where a text mode's cells lie in video memory and how large they are on
// screen, decoded from the registers the way the CRTC and sequencer use them.
#include <cstdint>

#include "machine/host/pc/vga_state.h"

namespace host {

// Attribute mode control (attribute 10h) bits.
namespace AttributeMode {
inline constexpr uint8_t Graphics = 0x01;
inline constexpr uint8_t LineGraphics = 0x04;  // 9th dot of C0h-DFh copies the 8th
inline constexpr uint8_t Blink = 0x08;         // attribute bit 7 blinks instead of brightening the background
inline constexpr uint8_t PaletteBits54 = 0x80;  // colour select bits 0-1 replace palette bits 4-5
}  // namespace AttributeMode

inline constexpr int DisplayedLines = 400;  // every mode of this PC shows 400 scanlines
inline constexpr int TextColumns = 80;      // and its text modes 80 columns

struct TextGeometry {
    int Columns;
    int Rows;
    int CellWidth;   // 9 dots, or 8 when sequencer 01h bit 0 is set
    int CellHeight;  // CRTC 09h bits 0-4, plus one
    uint16_t StartAddress;  // cell address of the top left cell (CRTC 0Ch/0Dh)
    uint16_t RowPitch;      // cells from one row to the next (CRTC 13h counts words)
};

inline bool IsGraphicsMode(const VgaState& vga)
{
    return (vga.Attribute[0x10] & AttributeMode::Graphics) != 0;
}

inline TextGeometry TextGeometryOf(const VgaState& vga)
{
    const int cellHeight = (vga.Crtc[0x09] & 0x1F) + 1;
    return {
        TextColumns,
        DisplayedLines / cellHeight,
        (vga.Sequencer[0x01] & 0x01) ? 8 : 9,
        cellHeight,
        static_cast<uint16_t>((vga.Crtc[0x0C] << 8) | vga.Crtc[0x0D]),
        static_cast<uint16_t>(vga.Crtc[0x13] * 2),
    };
}

// Text memory keeps a cell's character at this offset of plane 0 and its
// attribute at the same offset of plane 1 (odd/even addressing).
inline uint16_t CellPlaneOffset(uint16_t cellAddress)
{
    return static_cast<uint16_t>(cellAddress * 2);
}

}  // namespace host
