#pragma once
// The text screen of a frame, decoded once beside the renderer: characters,
// attributes and the cursor from video memory and the CRTC at the retrace
// start, each cell's colours from the scanlines the beam drew it on (the
// frame's line keys), so a palette changed while the beam went down the
// screen shows on the rows it was on then.
#include <cstdint>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/render/text_screen.h"
#include "machine/host/pc/vga/vga_state.h"

namespace host {

// `picture` is the frame the beam drew, `frame` its number (the blink
// phase); lines it did not draw in a text mode take the colours as they
// stand. `screen` keeps its buffers from frame to frame; its ScrolledOff is
// the caller's.
void DecodeTextScreen(const VgaState& vga, const Picture& picture, uint64_t frame, TextScreen& screen);

// The screen as it stands: each cell in its attribute's colours now, no
// character blinked off.
TextScreen TextScreenOf(const VgaState& vga);

// Screen row `row` as TextScreenOf gives it: a row about to scroll off.
ScreenRow ScreenRowOf(const VgaState& vga, int row);

}  // namespace host
