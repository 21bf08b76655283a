#pragma once
// One displayed frame as the beam drew it: 720x400 in text modes, 640x400 in
// mode 13h, 0xRRGGBB per dot.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/host/pc/render/graphics_line_key.h"
#include "machine/host/pc/render/text_line_key.h"

namespace host {

inline constexpr int DisplayedLines = 400;  // every mode of this PC shows 400 scanlines

// A line's dots in blocks of this many, one bit a block in a 32-bit mask
// (the widest picture, 720 dots, has 23).
inline constexpr int ChangeBlockDots = 32;
inline constexpr uint32_t EveryBlock = ~0u;

// The blocks that dots [first, end) of a line lie in.
inline uint32_t BlocksOfDots(int first, int end)
{
    uint32_t blocks = 0;
    for (int block = first / ChangeBlockDots; first < end && block <= (end - 1) / ChangeBlockDots && block < 32;
         ++block) {
        blocks |= 1u << block;
    }
    return blocks;
}

// Calls span(first, end) with the dots [first, end) of each block set in
// `blocks`, on a line `width` dots wide.
template <typename Span>
void ForEachBlock(uint32_t blocks, int width, Span span)
{
    for (int first = 0, block = 0; first < width && (blocks >> block) != 0; first += ChangeBlockDots, ++block) {
        if ((blocks >> block & 1) != 0) {
            span(first, first + ChangeBlockDots < width ? first + ChangeBlockDots : width);
        }
    }
}

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Dots;  // row-major
    // What decided the dots of each line when the renderer drew it, kept
    // with them, so that a line whose key has not changed is not drawn again.
    std::vector<TextLineKey> LineKeys{};
    std::vector<GraphicsLineKey> GraphicsLineKeys{};
    // Which blocks of each line's dots this drawing changed (bit b: dots
    // b x ChangeBlockDots on), against the drawing it was drawn over.
    std::vector<uint32_t> ChangedBlocks{};
    uint64_t Drawing = 0;    // this drawing's number, from 1, unique in the process
    uint64_t DrawnOver = 0;  // the drawing these dots replaced; 0 when they are all new

    uint32_t At(int x, int y) const { return Dots[static_cast<size_t>(y) * Width + x]; }
};

// 6-bit DAC intensity to 8 bits, the way a VGA's analogue output scales it.
constexpr uint8_t DacTo8Bit(uint8_t value)
{
    return static_cast<uint8_t>((value & 63) * 255 / 63);
}

}  // namespace host
