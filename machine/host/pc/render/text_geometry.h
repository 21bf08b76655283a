#pragma once
// Where a text mode's cells lie in video memory and how large they are on
// screen, decoded from the registers the way the CRTC and sequencer use them.
#include <cstdint>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/vga/vga_attribute_controller.h"
#include "machine/host/pc/vga/vga_crtc.h"
#include "machine/host/pc/vga/vga_sequencer.h"
#include "machine/host/pc/vga/vga_state.h"

namespace host {

inline constexpr int TextColumns = 80;  // every text mode of this PC shows 80 columns

// clang-format off
struct TextGeometry {
    int Columns;
    int Rows;
    int CellWidth;   // dots
    int CellHeight;  // scanlines
    uint16_t StartAddress;  // cell address of the top left cell (CRTC 0Ch/0Dh)
    uint16_t RowPitch;      // cells from one row to the next (CRTC 13h counts words)
};
// clang-format on

inline TextGeometry TextGeometryOf(const VgaState& vga)
{
    const int cellHeight = CharacterHeight(vga);
    // clang-format off
    return {
        TextColumns,
        DisplayedLines / cellHeight,
        CellWidthOf(vga),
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

}  // namespace host
