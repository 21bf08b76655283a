#include "machine/host/terminal/scrollback.h"

#include <algorithm>

#include "machine/host/terminal/text_mode_canvas.h"

namespace host {

void AppendRowsPushedAbove(const std::vector<ScreenRow>& rows, int terminalColumns, int terminalRows, ColourDepth depth,
                           TerminalCanvas& shown, std::string& out)
{
    for (const ScreenRow& row : rows) {
        // Cut to the terminal's width: without wrap, what is past it would land on its last cell.
        TerminalCanvas line(std::min(static_cast<int>(row.Cells.size()), terminalColumns), 1);
        PutRowCells(row.Cells.data(), line.Columns, line.Cells.data());
        ReduceColours(line, depth);
        AppendMoveTo(0, 0, out);
        AppendRow(line, 0, depth, out);
        out += "\x1b[0m";
        // Without wrap the cursor stays on the last cell drawn: only a wider
        // terminal has cells after it, left from what the line showed before.
        if (terminalColumns > line.Columns) {
            out += "\x1b[K";
        }
        AppendMoveTo(0, terminalRows - 1, out);
        out += '\n';
    }
    ScrollUp(shown, static_cast<int>(rows.size()));
}

}  // namespace host
