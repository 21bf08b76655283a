#pragma once
// The 80x50 screen under the scroller: its text memory, the 8x8 glyph table
// the scroller enlarges, and the vertical position of every dot column.
#include <cstdint>

#include "machine/pc.h"

// Text memory the scroller writes into.
extern uint16_t VideoSegment;
// The 8x8 glyphs: 8 bytes a code, top pixel row first, bit 7 leftmost.
extern FarPointer FontPointer;
// Pixel row (of 8-pixel cells) of the band's top, by wave index.
extern uint16_t PositionTable[256];

inline constexpr uint16_t ScrollerBaseline = 310;  // rows 39-46, pixel row 6
inline constexpr int16_t WaveAmplitude = 0;        // the band runs level

// 80x50 colour text, cleared with a black foreground, cursor parked at
// column 3 of row 50, and the eight dash glyphs 128-135 loaded.
void SetUpScreen();
void UploadGlyph(uint8_t code, const uint8_t glyph[8]);
void GetFontPointer();
void BuildPositionTable();
// Nearest integer to amplitude x sin(2 pi x index / 255), halves away from zero.
int16_t RoundedSine(int16_t amplitude, uint8_t index);
