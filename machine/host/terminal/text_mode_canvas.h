#pragma once
// A text mode for the terminal, cell for cell: the characters and attributes
// from text memory, the colours from the picture as the beam drew each row, so
// palette changes within a frame (bands, fades) show per row as they happened.
#include "machine/host/pc/render/picture.h"
#include "machine/host/terminal/terminal_canvas.h"
#include "machine/host/pc/vga/vga_state.h"

namespace host {

// `picture` is the frame the beam drew in the text mode that `vga` is in.
TerminalCanvas TextModeCanvas(const VgaState& vga, const Picture& picture);

}  // namespace host
