/*
 * Cuts the part of a screen that fits the terminal into a canvas of its own and overlays arrows
 * where rows are hidden, or a hint line about the needed size. A screen that fits whole is passed
 * through as it is.
 */
#include "machine/host/terminal/text_view.h"

#include <algorithm>
#include <string>

namespace host {
namespace {

constexpr uint8_t ArrowUp = 0x18;  // code page 437
constexpr uint8_t ArrowDown = 0x19;
// Black on light grey: the colours of a scroll bar's arrow.
constexpr TerminalCell Mark{' ', 0x000000, 0xAAAAAA};

}  // namespace

TextView TextViewOf(const TerminalCanvas& screen, int cursorRow, int terminalColumns, int terminalRows, bool marked)
{
    const int columns = std::min(screen.Columns, terminalColumns);
    if (screen.Rows <= terminalRows && columns == screen.Columns) {
        return {screen, 0};
    }
    const int rows = std::min(screen.Rows, terminalRows);
    // Puts the cursor on the last row shown, within the screen: with 50 rows, 25 shown and the
    // cursor on row 30, top is 6 and rows 6 to 30 show. A cursor row of -1 gives -25, clamped to
    // 0.
    const int top = std::clamp(cursorRow - rows + 1, 0, screen.Rows - rows);
    const bool hiddenAbove = top > 0;
    const bool hiddenBelow = top + rows < screen.Rows;
    const bool markColumn = marked && terminalColumns > screen.Columns;
    TextView view{TerminalCanvas(columns + (markColumn ? 1 : 0), rows), top};
    for (int row = 0; row < rows; ++row) {
        std::copy_n(&screen.At(0, top + row), columns, &view.Cells.At(0, row));
    }
    if (marked) {
        // Either the added column or, without one, the last screen column copied above, whose cell
        // the arrow replaces.
        const int column = view.Cells.Columns - 1;
        if (hiddenAbove) {
            view.Cells.At(column, 0) = Mark;
            view.Cells.At(column, 0).Character = ArrowUp;
        }
        if (hiddenBelow) {
            view.Cells.At(column, rows - 1) = Mark;
            view.Cells.At(column, rows - 1).Character = ArrowDown;
        }
    }
    return view;
}

void PutWholeScreenHint(TerminalCanvas& view, int screenColumns, int screenRows)
{
    const std::string size = std::to_string(screenColumns) + "x" + std::to_string(screenRows);
    const std::string hint = size + " screen: a terminal of " + size + " or more shows it whole";
    for (int column = 0; column < view.Columns && view.Rows > 0; ++column) {
        view.At(column, 0) = Mark;
        // A longer hint is cut at the view's width; a shorter one leaves the rest of the row as
        // blank marks.
        if (column < static_cast<int>(hint.size())) {
            view.At(column, 0).Character = static_cast<uint8_t>(hint[static_cast<size_t>(column)]);
        }
    }
}

}  // namespace host
