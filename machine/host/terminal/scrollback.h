#pragma once
// The rows that scroll off a text screen shown in the terminal go into the
// terminal's own scrollback, as a terminal keeps what scrolls off it: each
// is drawn over the terminal's top line, then the terminal's whole screen
// scrolls up a line, so the row leaves through the top as the terminal's own
// lines do, in tmux and xterm alike. A row wider than the terminal is cut
// to its width.
#include <string>
#include <vector>

#include "machine/host/pc/render/text_screen.h"
#include "machine/host/terminal/terminal_canvas.h"

namespace host {

// Appends what pushes `rows`, in order, above a terminal of
// `terminalColumns` x `terminalRows`. `shown`, what the terminal showed from
// its top left corner, moves up with the terminal's lines.
void AppendRowsPushedAbove(const std::vector<ScreenRow>& rows, int terminalColumns, int terminalRows, ColourDepth depth,
                           TerminalCanvas& shown, std::string& out);

}  // namespace host
