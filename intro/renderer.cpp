/*
 * Turns text masks into pixels in layers: DrawBanner and DrawLogo choose a mask and its sprite,
 * DrawMask computes where each sprite goes, and DrawSprite plots it through PutPixel. Coordinates
 * are handled as unsigned words so that negative values wrap predictably.
 */
#include "intro/renderer.h"

#include "intro/frame_buffer.h"
#include "intro/word_arithmetic.h"

void DrawSprite(int16_t x, int16_t y, const Sprite& sprite, FarPointer target)
{
    const uint8_t* colour = sprite.Columns;
    for (uint16_t i = 1; i <= SpriteSize; ++i) {
        // The colour pointer advances for transparent pixels too, keeping it in step with i and j;
        // the outer loop is x because sprites are stored by columns.
        for (uint16_t j = 1; j <= SpriteSize; ++j, ++colour) {
            if (*colour != 0) {
                PutPixel(AddWords(static_cast<uint16_t>(x), i), AddWords(static_cast<uint16_t>(y), j), *colour, target);
            }
        }
    }
}

void DrawMask(const SpriteMask& mask, const Sprite& sprite, int16_t columnSpacing, int16_t rowSpacing, int16_t xOrigin,
              int16_t yOrigin, FarPointer target)
{
    for (uint16_t r = 1; r <= mask.RowCount; ++r) {
        const char* row = mask.Rows[r - 1];
        uint16_t y = AddWords(MultiplyWords(r, static_cast<uint16_t>(rowSpacing)), static_cast<uint16_t>(yOrigin));
        for (uint16_t c = 1; c <= mask.PositionCount; ++c) {
            if (HoldsSprite(row[c - 1])) {
                // With spacing -7, origin 206 and c = 2 the product wraps to 65522, and the sum to
                // 192, which is 206 - 14.
                uint16_t x =
                    AddWords(MultiplyWords(c, static_cast<uint16_t>(columnSpacing)), static_cast<uint16_t>(xOrigin));
                DrawSprite(static_cast<int16_t>(x), static_cast<int16_t>(y), sprite, target);
            }
        }
    }
}

void DrawBanner(int16_t columnSpacing, int16_t rowSpacing, int16_t xOrigin, int16_t yOrigin, FarPointer target)
{
    DrawMask(BannerMask, BannerSprite, columnSpacing, rowSpacing, xOrigin, yOrigin, target);
}

void DrawLogo(int16_t columnSpacing, int16_t rowSpacing, int16_t xOrigin, int16_t yOrigin, FarPointer target)
{
    DrawMask(LogoMask, LogoSprite, columnSpacing, rowSpacing, xOrigin, yOrigin, target);
}
