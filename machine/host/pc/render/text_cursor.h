#pragma once
// The text cursor as the CRTC places it: CRTC 0Eh/0Fh is a cell address, so
// its screen cell is counted from the start address (0Ch/0Dh) in rows of the
// row pitch; it shows when its shape (0Ah/0Bh) covers a scanline of the cell.
#include "machine/host/pc/render/text_geometry.h"
#include "machine/host/pc/vga/vga_crtc.h"

namespace host {

struct TextCursor {
    int Column = 0;
    int Row = -1;  // -1: not on the screen
    bool Shown = false;
};

inline TextCursor TextCursorOf(const VgaState& vga, const TextGeometry& geometry)
{
    const auto offset = static_cast<uint16_t>(CrtcCursorAddress(vga) - geometry.StartAddress);
    const int pitch = geometry.RowPitch > 0 ? geometry.RowPitch : geometry.Columns;
    TextCursor cursor;
    if (offset % pitch >= geometry.Columns || offset / pitch >= geometry.Rows) {
        return cursor;
    }
    cursor.Column = offset % pitch;
    cursor.Row = offset / pitch;
    cursor.Shown = CursorShapeOf(vga).ShowsIn(geometry.CellHeight);
    return cursor;
}

}  // namespace host
