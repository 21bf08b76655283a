#pragma once
// The colours a terminal takes: true colour, the 256 of xterm's palette, or
// the 16 of ANSI; read from COLORTERM and TERM, as terminals announce them.
// A reduced terminal gets each colour's nearest in its palette.
#include <cstdint>

namespace host {

enum class ColourDepth : uint8_t { TrueColour, Palette256, Palette16 };

// COLORTERM "truecolor" or "24bit": true colour; else a TERM ending in
// "-256color": 256; else 16. Either may be null (unset).
ColourDepth ColourDepthOf(const char* colorterm, const char* term);

// What a cell's colour becomes on a terminal of `depth`: 0xRRGGBB itself, or
// the index of the nearest palette colour (256: the 6x6x6 cube from 16 and
// the grey ramp from 232; 16: ANSI order, 8-15 the bright ones).
uint32_t TerminalColourOf(ColourDepth depth, uint32_t rgb);

}  // namespace host
