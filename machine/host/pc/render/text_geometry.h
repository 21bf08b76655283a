#pragma once
// Where a text mode's cells lie in video memory and how large they are on
// screen, decoded from the registers the way the CRTC and sequencer use them.
#include <cstdint>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/vga/vga_attribute_controller.h"
#include "machine/host/pc/vga/vga_state.h"

namespace host {

inline constexpr int TextColumns = 80;  // every text mode of this PC shows 80 columns

// clang-format off
struct TextGeometry {
    int Columns;
    int Rows;
    int CellWidth;   // 9 dots, or 8 when sequencer 01h bit 0 is set
    int CellHeight;  // CRTC 09h bits 0-4, plus one
    uint16_t StartAddress;  // cell address of the top left cell (CRTC 0Ch/0Dh)
    uint16_t RowPitch;      // cells from one row to the next (CRTC 13h counts words)
};
// clang-format on

inline bool IsGraphicsMode(const VgaState& vga)
{
    return (vga.Attribute[AttributeRegister::ModeControl] & AttributeMode::Graphics) != 0;
}

// CRTC 0Ch/0Dh: where the picture starts, in the units the mode counts.
inline uint16_t CrtcStartAddress(const VgaState& vga)
{
    return static_cast<uint16_t>((vga.Crtc[CrtcRegister::StartAddressHigh] << 8) |
                                 vga.Crtc[CrtcRegister::StartAddressLow]);
}

inline TextGeometry TextGeometryOf(const VgaState& vga)
{
    const int cellHeight = (vga.Crtc[CrtcRegister::MaximumScanLine] & 0x1F) + 1;
    // clang-format off
    return {
        TextColumns,
        DisplayedLines / cellHeight,
        (vga.Sequencer[SequencerRegister::ClockingMode] & 0x01) ? 8 : 9,
        cellHeight,
        CrtcStartAddress(vga),
        static_cast<uint16_t>(vga.Crtc[CrtcRegister::Offset] * 2),
    };
    // clang-format on
}

// The cell address of the first cell of screen row `row`; addresses wrap at 64K cells.
inline uint16_t FirstCellOfRow(const TextGeometry& geometry, int row)
{
    return static_cast<uint16_t>(geometry.StartAddress + row * geometry.RowPitch);
}

// Text memory keeps a cell's character at this offset of plane 0 and its
// attribute at the same offset of plane 1 (odd/even addressing).
inline uint16_t CellPlaneOffset(uint16_t cellAddress)
{
    return static_cast<uint16_t>(cellAddress * 2);
}

}  // namespace host
