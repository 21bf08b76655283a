#pragma once
// Encodes a screen as the shortest crunched screen the format allows for it.
#include <cstdint>
#include <vector>

#include "tools/crunch_screen.h"

namespace crunch {

// The stream opens with white on black (15, 16), gives every one of the 50
// rows its row code, and writes each row up to its last written cell. An
// unwritten cell before that is a gap: any blank on black will do there. A
// written cell is reproduced exactly, blanks included, since their foreground
// colours the scroller's dots.
std::vector<uint8_t> EncodeScreen(const Screen& screen);

// Whether a decoded stream shows `art` as EncodeScreen promises: written
// cells exactly, gaps as blanks on black, and nothing after a row's last cell.
bool Shows(const Screen& decoded, const Screen& art);

}  // namespace crunch
