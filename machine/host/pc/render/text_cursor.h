#pragma once
// The text cursor as the CRTC places it: CRTC 0Eh/0Fh is a cell address, so
// its screen cell is counted from the start address (0Ch/0Dh) in rows of the
// row pitch; it shows when 0Ah bit 5 is clear and its first scanline lies
// within the cell and at or above its last one (0Bh).
#include "machine/host/pc/render/text_geometry.h"
#include "machine/host/pc/vga/vga_crtc.h"

namespace host {

struct TextCursor {
    int Column = 0;
    int Row = -1;  // -1: not on the screen
    bool Shown = false;
};

inline TextCursor TextCursorOf(const VgaState& vga)
{
    const TextGeometry geometry = TextGeometryOf(vga);
    const auto offset = static_cast<uint16_t>(CrtcCursorAddress(vga) - geometry.StartAddress);
    const int pitch = geometry.RowPitch > 0 ? geometry.RowPitch : geometry.Columns;
    TextCursor cursor;
    if (offset % pitch >= geometry.Columns || offset / pitch >= geometry.Rows) {
        return cursor;
    }
    cursor.Column = offset % pitch;
    cursor.Row = offset / pitch;
    const int start = vga.Crtc[CrtcRegister::CursorStart] & 0x1F;
    const int end = vga.Crtc[CrtcRegister::CursorEnd] & 0x1F;
    cursor.Shown = (vga.Crtc[CrtcRegister::CursorStart] & 0x20) == 0 && start <= end && start < geometry.CellHeight;
    return cursor;
}

}  // namespace host
