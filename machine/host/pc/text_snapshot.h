#pragma once
// The text screen as text: every cell's character in UTF-8, one string a
// screen row, nothing trimmed. Used for the .txt snapshots, the final screen
// of a headless run and by tests.
#include <string>
#include <vector>

#include "machine/host/pc/vga_state.h"

namespace host {

// The rows of the current text mode (80x25 or 80x50, from the CRTC); none
// in a graphics mode.
std::vector<std::string> TextScreenRows(const VgaState& vga);

// The same rows, each ended by a line feed.
std::string TextScreenText(const VgaState& vga);

}  // namespace host
