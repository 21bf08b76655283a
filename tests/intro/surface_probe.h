/*
 * Copies an emulated surface into a vector byte by byte and reduces it either to the offsets that
 * are lit or to the smallest box around chosen pixels. The boxes compare as plain values, so a
 * test can state a whole drawing's extent in one expectation.
 */
#pragma once
// Reading a 320x200 surface of the emulated PC back for checks.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "machine/pc.h"

// The default is 320 * 200 bytes. Offsets are 16 bits wide, so a count above 65536 would read the
// start again.
inline std::vector<uint8_t> ReadSurface(FarPointer surface, uint32_t bytes = 64000)
{
    std::vector<uint8_t> content(bytes);
    for (uint32_t i = 0; i < bytes; ++i) {
        content[i] = PeekByte(FarAdd(surface, static_cast<uint16_t>(i)));
    }
    return content;
}

// Offsets 0-63999 whose byte is not 0, ascending.
inline std::vector<uint16_t> LitOffsets(FarPointer surface)
{
    std::vector<uint16_t> lit;
    std::vector<uint8_t> content = ReadSurface(surface);
    for (uint32_t i = 0; i < content.size(); ++i) {
        if (content[i] != 0) {
            lit.push_back(static_cast<uint16_t>(i));
        }
    }
    return lit;
}

// The default box is inside out: the first pixel found replaces all four edges through min and
// max, and a box that stays as it is means no pixel passed.
struct PixelSpan {
    int Left = 320;
    int Right = -1;
    int Top = 200;
    int Bottom = -1;
    bool operator==(const PixelSpan&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print boxes in failure
// messages.
inline void PrintTo(const PixelSpan& span, std::ostream* out)
{
    *out << "x " << span.Left << "-" << span.Right << ", y " << span.Top << "-" << span.Bottom;
}

// The smallest box around the pixels whose colour passes `counts`.
template <typename Predicate>
PixelSpan SpanOf(const std::vector<uint8_t>& content, Predicate counts)
{
    // The content must hold at least 64000 bytes, since the loops read the whole screen without
    // checking its size.
    PixelSpan span;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (counts(content[y * 320 + x])) {
                span.Left = std::min(span.Left, x);
                span.Right = std::max(span.Right, x);
                span.Top = std::min(span.Top, y);
                span.Bottom = std::max(span.Bottom, y);
            }
        }
    }
    return span;
}

inline PixelSpan SpanOfLit(FarPointer surface)
{
    return SpanOf(ReadSurface(surface), [](uint8_t colour) { return colour != 0; });
}
