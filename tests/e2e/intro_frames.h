#pragma once
// Telling the intro's frames apart in snapshots: the balls are the only
// coloured pixels (blue and red ramps), the stars are grey, the ground black.
#include <cstdint>
#include <optional>
#include <vector>

#include "intro/intro_sequence.h"
#include "machine/host/pc/picture.h"

// The intro's palette entries 1-9 as the snapshot shows them.
inline uint32_t IntroRgb(uint8_t index)
{
    static const uint8_t Entries[10][3] = {
        {0, 0, 0}, {0, 0, 30}, {0, 0, 50}, {0, 20, 63}, {0, 40, 63},
        {0, 0, 0}, {30, 0, 0}, {50, 0, 0}, {63, 20, 0}, {63, 40, 0},
    };
    const uint8_t* entry = Entries[index];
    return static_cast<uint32_t>(host::DacTo8Bit(entry[0])) << 16 | host::DacTo8Bit(entry[1]) << 8 |
           host::DacTo8Bit(entry[2]);
}

// One byte a 320x200 pixel: the ball colour 1-9 found there, else 0. Mode 13h
// pictures are 640x400, two dots by two a pixel.
inline std::vector<uint8_t> BallLayer(const host::Picture& picture)
{
    std::vector<uint8_t> layer(64000, 0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            uint32_t dot = picture.At(2 * x, 2 * y);
            for (uint8_t index = 1; index <= 9; ++index) {
                if (index != 5 && dot == IntroRgb(index)) {
                    layer[y * 320 + x] = index;
                }
            }
        }
    }
    return layer;
}

// The balls of one frame's geometry, drawn by the intro's own renderer.
struct FrameGeometry {
    Spacing Banner;
    Spacing Logo;
    int16_t LogoX;
};

// The distinct geometries the unpaced opening shows, in order (the last of
// the sideways spread and the first of the row drop are the same).
inline std::vector<FrameGeometry> OpeningGeometries()
{
    std::vector<FrameGeometry> geometries;
    for (int16_t k = 0; k <= 7; ++k) {
        geometries.push_back({{k, 0}, {k, 0}, LogoXOrigin});
    }
    for (int16_t k = 1; k <= 9; ++k) {
        geometries.push_back({{7, k}, {7, k}, LogoXOrigin});
    }
    return geometries;
}

inline std::vector<FrameGeometry> SwingGeometries()
{
    std::vector<FrameGeometry> geometries;
    for (int s = SwingSteps - 1; s >= 0; --s) {
        geometries.push_back({FullSpread, {static_cast<int16_t>(7 - s), 9}, SwingLogoXOrigin(s)});
    }
    return geometries;
}
