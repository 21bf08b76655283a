#pragma once
// A picture for the terminal in half blocks: each cell is the upper half
// block (code page 437 DFh), its foreground the upper pixel and its background
// the lower, so a cell holds two square pixels. The picture keeps 4:3 and is
// scaled, by averaging, to the largest size the terminal holds.
#include "machine/host/pc/render/picture.h"
#include "machine/host/terminal/terminal_canvas.h"

namespace host {

// An empty canvas when the terminal is too small to show anything.
TerminalCanvas HalfBlockCanvas(const Picture& picture, int terminalColumns, int terminalRows);

}  // namespace host
