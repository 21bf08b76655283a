#include "machine/host/text_mode_canvas.h"

#include <algorithm>

#include "machine/host/text_geometry.h"

namespace host {
namespace {

// The scanlines of a cell from its middle outwards: the colours read there are
// the ones the eye gives the whole cell.
int ScanFromMiddle(int step, int cellHeight)
{
    const int middle = cellHeight / 2;
    const int distance = (step + 1) / 2;
    return step % 2 == 1 ? middle - distance : middle + distance;
}

// Foreground and background of one cell: the dot colours where the glyph
// row has a dot and where it has none, nearest to the cell's middle. A cell
// with only one of the two (a blank, a full block, a blinked-off character)
// shows that colour in both.
TerminalCell SampleCell(const Picture& picture, const uint8_t* glyph, int x0, int y0, int cellHeight)
{
    bool foregroundFound = false;
    bool backgroundFound = false;
    TerminalCell cell;
    for (int step = 0; step < cellHeight && !(foregroundFound && backgroundFound); ++step) {
        const int scan = ScanFromMiddle(step, cellHeight);
        if (scan < 0 || scan >= cellHeight || y0 + scan >= picture.Height) {
            continue;
        }
        const uint8_t bits = glyph[scan];
        for (int dot = 0; dot < 8; ++dot) {
            const bool set = (bits & (0x80 >> dot)) != 0;
            if (set && !foregroundFound) {
                cell.Foreground = picture.At(x0 + dot, y0 + scan);
                foregroundFound = true;
            } else if (!set && !backgroundFound) {
                cell.Background = picture.At(x0 + dot, y0 + scan);
                backgroundFound = true;
            }
        }
    }
    if (!foregroundFound) {
        cell.Foreground = cell.Background;
    }
    if (!backgroundFound) {
        cell.Background = cell.Foreground;
    }
    return cell;
}

}  // namespace

TerminalCanvas TextModeCanvas(const VgaState& vga, const Picture& picture)
{
    const TextGeometry geometry = TextGeometryOf(vga);
    const int columns = std::min(geometry.Columns, picture.Width / geometry.CellWidth);
    const int rows = std::min(geometry.Rows, picture.Height / geometry.CellHeight);
    TerminalCanvas canvas(columns, rows);
    const uint8_t* font = vga.Planes[2].data();
    for (int row = 0; row < rows; ++row) {
        auto address = static_cast<uint16_t>(geometry.StartAddress + row * geometry.RowPitch);
        for (int column = 0; column < columns; ++column, ++address) {
            const uint16_t offset = CellPlaneOffset(address);
            const uint8_t character = vga.Planes[0][offset];
            TerminalCell cell = SampleCell(picture, font + character * 32, column * geometry.CellWidth,
                                           row * geometry.CellHeight, geometry.CellHeight);
            cell.Character = character;
            canvas.At(column, row) = cell;
        }
    }
    return canvas;
}

}  // namespace host
