#pragma once
// The part of a text screen that a terminal with fewer rows shows: the rows
// that hold the cursor (the top ones when the cursor is off the screen or
// near its top). Where rows are hidden, a mark says so: an arrow up at the
// right of the first row shown, an arrow down at the right of the last, in
// the column after the screen where the terminal has one, else over the
// screen's last column. A terminal narrower than the screen shows the
// screen's left part.
#include "machine/host/terminal/terminal_canvas.h"

namespace host {

struct TextView {
    TerminalCanvas Cells;
    int Top = 0;  // the screen row shown first
};

// `cursorRow` -1: no cursor on the screen. `marked` false: no marks.
TextView TextViewOf(const TerminalCanvas& screen, int cursorRow, int terminalColumns, int terminalRows, bool marked);

// Over the first row of `view`, in the marks' colours: the terminal size
// that shows the whole screen of `screenColumns` x `screenRows`.
void PutWholeScreenHint(TerminalCanvas& view, int screenColumns, int screenRows);

}  // namespace host
