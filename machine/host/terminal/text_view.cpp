#include "machine/host/terminal/text_view.h"

#include <algorithm>

namespace host {
namespace {

constexpr uint8_t ArrowUp = 0x18;  // code page 437
constexpr uint8_t ArrowDown = 0x19;
// Black on light grey: the colours of a scroll bar's arrow.
constexpr TerminalCell Mark{' ', 0x000000, 0xAAAAAA};

}  // namespace

TextView TextViewOf(const TerminalCanvas& screen, int cursorRow, int terminalColumns, int terminalRows, bool marked)
{
    if (screen.Rows <= terminalRows) {
        return {screen, 0};
    }
    const int rows = terminalRows;
    const int top = std::clamp(cursorRow - rows + 1, 0, screen.Rows - rows);
    const bool hiddenAbove = top > 0;
    const bool hiddenBelow = top + rows < screen.Rows;
    const bool markColumn = marked && terminalColumns > screen.Columns;
    TextView view{TerminalCanvas(screen.Columns + (markColumn ? 1 : 0), rows), top};
    for (int row = 0; row < rows; ++row) {
        std::copy_n(&screen.At(0, top + row), screen.Columns, &view.Cells.At(0, row));
    }
    if (marked) {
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

}  // namespace host
