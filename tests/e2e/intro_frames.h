#pragma once
// The intro's frames as its design describes them, worked out here without
// the intro's code: the stars from the fixed generator, the banner and the
// logo from their masks and ball, each frame's spacing from the phase table.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/host/pc/render/picture.h"

namespace test::intro_model {

// Where a frame draws the banner and the logo.
struct Geometry {
    int16_t BannerColumns;
    int16_t BannerRows;
    int16_t LogoColumns;
    int16_t LogoRows;
    int16_t LogoX;
    bool operator==(const Geometry&) const = default;
};

inline constexpr int OpeningAFrames = 8;   // k = 0 ... 7
inline constexpr int OpeningBFrames = 10;  // k = 0 ... 9
inline constexpr int OpeningFrames = OpeningAFrames + OpeningBFrames;
inline constexpr int ClosingFrames = 10 + 8;
inline constexpr int SweepFrames = 15;  // s = 14 ... 0

// The logo's x origin for s = 14, 13, ..., 0: 100 + 7.6 s rounded.
inline constexpr int16_t SwingLogoX[SweepFrames] = {206, 199, 191, 184, 176, 168, 161, 153,
                                                    146, 138, 130, 123, 115, 108, 100};

// Frame `frame` of a run whose swing lasted `swingFrames` frames.
inline Geometry GeometryOf(int frame, int swingFrames)
{
    auto fold = [](int16_t columns, int16_t rows) { return Geometry{columns, rows, columns, rows, 100}; };
    if (frame < OpeningAFrames) {
        return fold(static_cast<int16_t>(frame), 0);
    }
    if (frame < OpeningFrames) {
        return fold(7, static_cast<int16_t>(frame - OpeningAFrames));
    }
    const int swing = frame - OpeningFrames;
    if (swing < swingFrames) {
        const int s = 14 - swing % SweepFrames;
        return Geometry{7, 9, static_cast<int16_t>(7 - s), 9, SwingLogoX[swing % SweepFrames]};
    }
    const int closing = swing - swingFrames;
    if (closing < 10) {
        return fold(7, static_cast<int16_t>(9 - closing));
    }
    return fold(static_cast<int16_t>(7 - (closing - 10)), 0);
}

// The ball, rows top to bottom, columns left to right; the logo's is raised by 5.
inline constexpr uint8_t Ball[8][8] = {
    {0, 0, 2, 2, 1, 1, 0, 0}, {0, 1, 3, 3, 2, 1, 1, 0}, {1, 2, 4, 3, 2, 2, 1, 1}, {1, 2, 2, 2, 2, 2, 1, 1},
    {1, 1, 2, 2, 2, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 0}, {0, 0, 1, 1, 1, 1, 0, 0},
};

// Mask positions (from 1) that hold a ball, row by row.
using MaskRows = std::vector<std::vector<int>>;

inline MaskRows Spans(std::initializer_list<std::initializer_list<std::pair<int, int>>> rows)
{
    MaskRows mask;
    for (const auto& spans : rows) {
        std::vector<int>& row = mask.emplace_back();
        for (const auto& [first, last] : spans) {
            for (int position = first; position <= last; ++position) {
                row.push_back(position);
            }
        }
    }
    return mask;
}

// TREM: 51 balls.
inline const MaskRows& BannerMask()
{
    static const MaskRows mask = Spans({
        {{5, 9}, {11, 14}, {17, 21}, {23, 23}, {27, 27}},
        {{7, 7}, {11, 11}, {15, 15}, {17, 17}, {23, 24}, {26, 27}},
        {{7, 7}, {11, 14}, {17, 19}, {23, 23}, {25, 25}, {27, 27}},
        {{7, 7}, {11, 11}, {14, 14}, {17, 17}, {23, 23}, {27, 27}},
        {{7, 7}, {11, 11}, {15, 15}, {17, 21}, {23, 23}, {27, 27}},
    });
    return mask;
}

// The X: 26 balls.
inline const MaskRows& LogoMask()
{
    static const MaskRows mask = Spans({
        {{1, 2}, {13, 14}},
        {{3, 3}, {12, 12}},
        {{4, 5}, {10, 11}},
        {{6, 6}, {9, 9}},
        {{7, 8}},
        {{6, 6}, {9, 9}},
        {{4, 5}, {10, 11}},
        {{3, 3}, {12, 12}},
        {{1, 2}, {13, 14}},
    });
    return mask;
}

// A 320x200 picture of palette entries.
using IndexPicture = std::vector<uint8_t>;

// A store at offset (x + 320 y) mod 65536, nothing beyond the picture.
inline void Put(IndexPicture& picture, uint16_t x, uint16_t y, uint8_t colour)
{
    const auto offset = static_cast<uint16_t>(x + 320 * y);
    if (offset < 64000) {
        picture[offset] = colour;
    }
}

inline void DrawMask(IndexPicture& picture, const MaskRows& mask, uint8_t shift, int16_t columns, int16_t rows,
                     int16_t xOrigin, int16_t yOrigin)
{
    for (size_t r = 0; r < mask.size(); ++r) {
        for (int c : mask[r]) {
            const auto x = static_cast<uint16_t>(c * columns + xOrigin);
            const auto y = static_cast<uint16_t>(static_cast<int>(r + 1) * rows + yOrigin);
            for (int i = 1; i <= 8; ++i) {
                for (int j = 1; j <= 8; ++j) {
                    const uint8_t colour = Ball[j - 1][i - 1];
                    if (colour != 0) {
                        Put(picture, static_cast<uint16_t>(x + i), static_cast<uint16_t>(y + j),
                            static_cast<uint8_t>(colour + shift));
                    }
                }
            }
        }
    }
}

struct Star {
    uint16_t X, Y, Speed;
    uint8_t Colour;
};

// 150 stars from the generator that starts at 0: x, y, colour, speed.
inline const std::vector<Star>& Stars()
{
    static const std::vector<Star> stars = [] {
        uint32_t state = 0;
        auto next = [&state](uint16_t n) {
            state = state * 134775813u + 1;
            return static_cast<uint16_t>((uint64_t{state} * n) >> 32);
        };
        std::vector<Star> made;
        for (int i = 0; i < 150; ++i) {
            Star star{};
            star.X = next(320);
            star.Y = next(200);
            star.Colour = static_cast<uint8_t>(next(15) + 15);
            star.Speed = static_cast<uint16_t>(next(10) + 1);
            made.push_back(star);
        }
        return made;
    }();
    return stars;
}

// Frame `frame` (from 0): the stars moved `frame` times, the banner, the logo
// on top. Before frame 0 the screen is cleared.
inline IndexPicture FramePicture(int frame, int swingFrames)
{
    IndexPicture picture(64000, 0);
    if (frame < 0) {
        return picture;
    }
    for (const Star& star : Stars()) {
        Put(picture, static_cast<uint16_t>(star.X + frame * star.Speed), star.Y, star.Colour);
    }
    const Geometry g = GeometryOf(frame, swingFrames);
    DrawMask(picture, BannerMask(), 0, g.BannerColumns, g.BannerRows, 40, 60);
    DrawMask(picture, LogoMask(), 5, g.LogoColumns, g.LogoRows, g.LogoX, 40);
    return picture;
}

// Entries 0-9 the intro sets; 15-29 of the VGA's default palette (15 white,
// then the grey ramp from 16).
inline uint32_t Rgb(uint8_t index)
{
    static const uint8_t Intro[10][3] = {
        {0, 0, 0}, {0, 0, 30}, {0, 0, 50}, {0, 20, 63}, {0, 40, 63},
        {0, 0, 0}, {30, 0, 0}, {50, 0, 0}, {63, 20, 0}, {63, 40, 0},
    };
    static const uint8_t Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    uint8_t red = 0, green = 0, blue = 0;
    if (index < 10) {
        red = Intro[index][0], green = Intro[index][1], blue = Intro[index][2];
    } else if (index == 15) {
        red = green = blue = 63;
    } else if (index >= 16 && index < 32) {
        red = green = blue = Greys[index - 16];
    }
    return uint32_t{host::DacTo8Bit(red)} << 16 | uint32_t{host::DacTo8Bit(green)} << 8 | host::DacTo8Bit(blue);
}

// One row of a 320x200 picture in colours.
inline std::array<uint32_t, 320> RgbRow(const IndexPicture& picture, int y)
{
    std::array<uint32_t, 320> row{};
    for (int x = 0; x < 320; ++x) {
        row[static_cast<size_t>(x)] = Rgb(picture[static_cast<size_t>(y * 320 + x)]);
    }
    return row;
}

// A snapshot's row, two dots by two a pixel.
inline std::array<uint32_t, 320> SnapshotRow(const host::Picture& snapshot, int y)
{
    std::array<uint32_t, 320> row{};
    for (int x = 0; x < 320; ++x) {
        row[static_cast<size_t>(x)] = snapshot.At(2 * x, 2 * y);
    }
    return row;
}

}  // namespace test::intro_model
