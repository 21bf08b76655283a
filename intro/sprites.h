#pragma once
// The ball sprites and the two text masks they are drawn from.
#include <cstdint>

inline constexpr uint8_t SpriteSize = 8;

// 8x8 palette entries held column by column: byte (i - 1) * 8 + (j - 1) is
// sprite column i, row j. Colour 0 is transparent.
struct Sprite {
    uint8_t Columns[SpriteSize * SpriteSize];
};

// Rows of text in which every capital O stands for one sprite.
struct SpriteMask {
    const char* const* Rows;
    uint8_t RowCount;
    uint8_t PositionCount;  // characters examined in each row
};

constexpr bool HoldsSprite(char maskCharacter)
{
    return maskCharacter == 'O';
}

namespace detail {

// clang-format off
// The ball as it looks on the screen, rows top to bottom; the sprites hold it
// column by column.
constexpr uint8_t BallPicture[SpriteSize][SpriteSize] = {
    {0, 0, 2, 2, 1, 1, 0, 0},
    {0, 1, 3, 3, 2, 1, 1, 0},
    {1, 2, 4, 3, 2, 2, 1, 1},
    {1, 2, 2, 2, 2, 2, 1, 1},
    {1, 1, 2, 2, 2, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 0},
    {0, 0, 1, 1, 1, 1, 0, 0},
};
// clang-format on

// The ball by columns, each non-zero colour raised by `colourShift`.
constexpr Sprite BallSprite(uint8_t colourShift)
{
    Sprite sprite{};
    for (uint8_t column = 0; column < SpriteSize; ++column) {
        for (uint8_t row = 0; row < SpriteSize; ++row) {
            uint8_t colour = BallPicture[row][column];
            sprite.Columns[column * SpriteSize + row] = colour == 0 ? 0 : static_cast<uint8_t>(colour + colourShift);
        }
    }
    return sprite;
}

// clang-format off
// TREM, four letters 5 positions wide; the 29th character is never examined.
inline constexpr const char* BannerMaskRows[] = {
    "    OOOOO OOOO  OOOOO O   O  ",
    "      O   O   O O     OO OO  ",
    "      O   OOOO  OOO   O O O  ",
    "      O   O  O  O     O   O  ",
    "      O   O   O OOOOO O   O  ",
};
// clang-format on

// clang-format off
// An X: a V above an upturned V, symmetric about the middle of positions 7 and 8.
inline constexpr const char* LogoMaskRows[] = {
    "OO          OO ",
    "  O        O   ",
    "   OO    OO    ",
    "     O  O      ",
    "      OO       ",
    "     O  O      ",
    "   OO    OO    ",
    "  O        O   ",
    "OO          OO ",
};
// clang-format on

}  // namespace detail

inline constexpr Sprite BannerSprite = detail::BallSprite(0);  // blue ramp, entries 1-4
inline constexpr Sprite LogoSprite = detail::BallSprite(5);    // red ramp, entries 6-9

inline constexpr SpriteMask BannerMask{detail::BannerMaskRows, 5, 28};
inline constexpr SpriteMask LogoMask{detail::LogoMaskRows, 9, 15};
