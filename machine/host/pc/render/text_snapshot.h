#pragma once
// The text screen as text: every cell's character in UTF-8, one string a
// screen row, nothing trimmed. Used for the .txt snapshots, the final screen
// of a headless run and by tests.
#include <string>
#include <vector>

#include "machine/host/pc/vga/vga_state.h"

namespace host {

// The rows of the current text mode (80x25 or 80x50, from the CRTC); none
// in a graphics mode.
std::vector<std::string> TextScreenRows(const VgaState& vga);

// The same rows, each ended by a line feed.
std::string TextScreenText(const VgaState& vga);

// How many rows, from the top, the program has used: down to the last row
// that holds a character other than a blank, or down to the cursor's row
// when the cursor stands past that row's start; 0 for a blank screen with
// the cursor in its top left corner. What a terminal keeps of a final screen,
// so that a prompt after it follows the last line written.
int TextRowsInUse(const VgaState& vga);

// The first TextRowsInUse() rows, each ended by a line feed; `trimmed`:
// without their trailing blanks (for a terminal, where 80 cells would wrap
// in a narrower one), else 80 cells each, as scripts read them.
std::string UsedTextScreenText(const VgaState& vga, bool trimmed = false);

}  // namespace host
