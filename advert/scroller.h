#pragma once
// The block-dot scroller: the message in 8x8 glyphs enlarged to one text cell
// a pixel, moving left one cell a frame across rows 39-46.
#include <cstdint>

#include "machine/short_string.h"

inline constexpr uint8_t ScrollTextLength = 233;
extern const ShortString<ScrollTextLength> ScrollText;

// Runs until a key is waiting at the end of a character; the key stays unread.
void RunScroller();
