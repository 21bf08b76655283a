#pragma once
// A text mode for the terminal, cell for cell: each cell's character and the
// colours the beam drew it in, so palette changes within a frame (bands,
// fades) show per row as they happened.
#include "machine/host/pc/render/text_screen.h"
#include "machine/host/terminal/terminal_canvas.h"

namespace host {

TerminalCanvas TextModeCanvas(const TextScreen& screen);

// One row of cells, as the canvas's rows are made.
void PutRowCells(const ScreenCell* cells, int columns, TerminalCell* out);

}  // namespace host
