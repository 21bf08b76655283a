/*
 * Builds the escape sequences that turn one canvas on the terminal into the next. Cells that did
 * not change are skipped, and cursor moves and colours are sent only where the terminal's state
 * differs from what the next cell needs, which keeps an update short.
 */
#include "machine/host/terminal_canvas.h"

#include <cstdio>

#include "machine/host/cp437.h"

namespace host {
namespace {

void AppendColour(const char* selector, uint32_t rgb, std::string& out)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "\x1b[%s;2;%u;%u;%um", selector, (rgb >> 16) & 0xFF,
                                     (rgb >> 8) & 0xFF, rgb & 0xFF);
    out.append(text, static_cast<size_t>(length));
}

void AppendMoveTo(int column, int row, std::string& out)
{
    char text[24];
    // Terminal positions count from 1, so column 0 of row 0 becomes "1;1".
    const int length = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, column + 1);
    out.append(text, static_cast<size_t>(length));
}

}  // namespace

void AppendCanvasUpdate(const TerminalCanvas& before, const TerminalCanvas& after, std::string& out)
{
    // With another size the old cells cannot be compared by position, so the screen is cleared and
    // every cell sent.
    const bool known = before.Columns == after.Columns && before.Rows == after.Rows;
    if (!known) {
        out += "\x1b[0m\x1b[2J";
    }
    bool coloursKnown = false;
    uint32_t foreground = 0;
    uint32_t background = 0;
    for (int row = 0; row < after.Rows; ++row) {
        // Changes at columns 3, 4 and 9 need moves only to 3 and 9, since writing 3 leaves the
        // cursor at 4.
        int cursorColumn = -1;  // where the terminal's cursor stands on this row, -1 if elsewhere
        for (int column = 0; column < after.Columns; ++column) {
            const TerminalCell& cell = after.At(column, row);
            if (known && before.At(column, row) == cell) {
                continue;
            }
            if (cursorColumn != column) {
                AppendMoveTo(column, row, out);
            }
            if (!coloursKnown || cell.Foreground != foreground) {
                AppendColour("38", cell.Foreground, out);
                foreground = cell.Foreground;
            }
            if (!coloursKnown || cell.Background != background) {
                AppendColour("48", cell.Background, out);
                background = cell.Background;
            }
            // From here on both colours hold across rows, as moving the cursor does not alter
            // them.
            coloursKnown = true;
            out += Cp437AsUtf8(cell.Character);
            cursorColumn = column + 1;
        }
    }
}

}  // namespace host
