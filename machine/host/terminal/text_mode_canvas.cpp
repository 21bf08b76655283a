/*
 * Copies a text screen into a canvas row by row, with character, foreground and background taken
 * over unchanged.
 */
#include "machine/host/terminal/text_mode_canvas.h"

namespace host {

void PutRowCells(const ScreenCell* cells, int columns, TerminalCell* out)
{
    for (int column = 0; column < columns; ++column) {
        out[column] = {cells[column].Character, cells[column].Foreground, cells[column].Background};
    }
}

TerminalCanvas TextModeCanvas(const TextScreen& screen)
{
    TerminalCanvas canvas(screen.Columns, screen.Rows);
    for (int row = 0; row < screen.Rows; ++row) {
        // Hands over the row's first cell; PutRowCells() writes on from there, so a row's cells
        // must be contiguous.
        PutRowCells(screen.Row(row), screen.Columns, &canvas.At(0, row));
    }
    return canvas;
}

}  // namespace host
