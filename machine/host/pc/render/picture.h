#pragma once
// One displayed frame as the beam drew it: 720x400 in text modes, 640x400 in
// mode 13h, 0xRRGGBB per dot. Mode 13h keeps its own 320 dots a line, each
// shown two dots wide (DotWidth), so that drawing and reading a line costs
// half.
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
    int Width = 0;  // displayed dots a line
    int Height = 0;
    std::vector<uint32_t> Dots;  // row-major, LineDots() a line
    int DotWidth = 1;            // displayed dots each kept dot stands for, across
    // What decided the dots of each line when the renderer drew it, kept
    // with them, so that a line whose key has not changed is not drawn again.
    std::vector<TextLineKey> LineKeys{};
    std::vector<GraphicsLineKey> GraphicsLineKeys{};
    // Which blocks of each line's dots this drawing changed (bit b: displayed
    // dots b x ChangeBlockDots on), against the drawing it was drawn over.
    std::vector<uint32_t> ChangedBlocks{};
    // 1 where the renderer knows a line's dots are those of the line above
    // (mode 13h draws each row twice), 0 where it does not.
    std::vector<uint8_t> RepeatsLineAbove{};
    uint64_t Drawing = 0;    // this drawing's number, from 1, unique in the process
    uint64_t DrawnOver = 0;  // the drawing these dots replaced; 0 when they are all new

    int LineDots() const { return Width / DotWidth; }
    const uint32_t* Line(int y) const { return Dots.data() + static_cast<size_t>(y) * LineDots(); }
    uint32_t* Line(int y) { return Dots.data() + static_cast<size_t>(y) * LineDots(); }
    // Displayed dot x of line y.
    uint32_t At(int x, int y) const { return Line(y)[x / DotWidth]; }
    bool RepeatsTheLineAbove(int y) const
    {
        return static_cast<size_t>(y) < RepeatsLineAbove.size() && RepeatsLineAbove[static_cast<size_t>(y)] != 0;
    }
    bool SameSize(const Picture& other) const
    {
        return Width == other.Width && Height == other.Height && DotWidth == other.DotWidth;
    }
};

// The picture with every displayed dot kept (DotWidth 1), as files and
// comparisons of whole pictures want it.
Picture EveryDisplayedDot(const Picture& picture);

// 6-bit DAC intensity to 8 bits, the way a VGA's analogue output scales it.
constexpr uint8_t DacTo8Bit(uint8_t value)
{
    return static_cast<uint8_t>((value & 63) * 255 / 63);
}

}  // namespace host
