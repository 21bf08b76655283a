#pragma once
// Draws the masks with their sprites at any spacing and origin. All sums and
// products wrap at 16 bits, so a negative column spacing mirrors the layout.
#include <cstdint>

#include "intro/sprites.h"
#include "machine/pc.h"

// Covers pixels x + 1 to x + 8 and y + 1 to y + 8; colour 0 leaves the target as it was.
void DrawSprite(int16_t x, int16_t y, const Sprite& sprite, FarPointer target);
// The O at position c of mask row r goes to (c * columnSpacing + xOrigin,
// r * rowSpacing + yOrigin), row by row, left to right: later sprites cover earlier ones.
void DrawMask(const SpriteMask& mask, const Sprite& sprite, int16_t columnSpacing, int16_t rowSpacing, int16_t xOrigin,
              int16_t yOrigin, FarPointer target);
void DrawBanner(int16_t columnSpacing, int16_t rowSpacing, int16_t xOrigin, int16_t yOrigin, FarPointer target);
void DrawLogo(int16_t columnSpacing, int16_t rowSpacing, int16_t xOrigin, int16_t yOrigin, FarPointer target);
