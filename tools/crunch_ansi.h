#pragma once
// ANSI art in code page 437: characters, SGR colours and cursor moves, as
// ANSI editors save a screen. A SAUCE record after the end-of-file mark is
// skipped.
#include <string>
#include <string_view>

#include "tools/crunch_screen.h"

namespace crunch {

// Cells the cursor only moves over stay unwritten; writes off the screen are dropped.
Screen ParseAnsi(std::string_view art);

// Each row that holds a written cell starts with a cursor position, its
// unwritten gaps become cursor moves, and colours change only where they do.
// Characters 10, 13, 26 and 27, which a reader takes for controls, become blanks.
std::string WriteAnsi(const Screen& screen);

}  // namespace crunch
