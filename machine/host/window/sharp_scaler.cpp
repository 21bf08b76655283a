#include "machine/host/window/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

constexpr uint32_t Whole = 256;

// Pixel i spans [i * dots, (i + 1) * dots) and dot k spans [k * pixels,
// (k + 1) * pixels) on a common scale; a share is the overlap over `dots`,
// rounded so that the shares of a pixel add up to exactly Whole.
uint32_t RoundedShare(int64_t covered, int dots)
{
    return static_cast<uint32_t>((covered * Whole * 2 + dots) / (2 * static_cast<int64_t>(dots)));
}

// The sum of `weight`-weighted dots, each channel rounded.
struct Mix {
    uint32_t RedBlue = 0x00800080;
    uint32_t Green = 0x00008000;
    void Add(uint32_t dot, uint32_t weight)
    {
        RedBlue += (dot & 0xFF00FF) * weight;
        Green += (dot & 0x00FF00) * weight;
    }
    uint32_t Result() const { return (RedBlue >> 8 & 0xFF00FF) | (Green >> 8 & 0x00FF00); }
};

}  // namespace

void SharpScaler::Axis::Resize(int dots, int pixels)
{
    Dots = dots;
    Shares.clear();
    Starts.assign(1, 0);
    for (int64_t i = 0; i < pixels; ++i) {
        const int64_t from = i * dots;
        const int64_t to = from + dots;
        uint32_t given = 0;
        for (int64_t k = from / pixels; k < dots && k * pixels < to; ++k) {
            const int64_t coveredSoFar = std::min(to, (k + 1) * pixels) - from;
            const uint32_t upTo = RoundedShare(coveredSoFar, dots);
            if (upTo > given) {
                Shares.push_back({static_cast<uint16_t>(k), static_cast<uint16_t>(upTo - given)});
                given = upTo;
            }
        }
        Starts.push_back(static_cast<uint32_t>(Shares.size()));
    }
}

void SharpScaler::Resize(int pictureWidth, int pictureHeight, int width, int height)
{
    Across.Resize(pictureWidth, width);
    Pairs.clear();
    if (width >= pictureWidth) {
        for (int x = 0; x < width; ++x) {
            const Share& first = Across.Shares[Across.Starts[x]];
            const bool two = Across.Starts[x + 1] - Across.Starts[x] == 2;
            Pairs.push_back({first.Dot, static_cast<uint16_t>(two ? Whole - first.Weight : 0)});
        }
    }
    Down.Resize(pictureHeight, height);
    Lines.assign(static_cast<size_t>(pictureHeight) * width, 0);
}

void SharpScaler::Axis::PixelsOf(int& first, int& last) const
{
    const int64_t pixels = static_cast<int64_t>(Starts.size()) - 1;
    first = static_cast<int>(first * pixels / Dots);
    last = static_cast<int>(((last + 1) * pixels - 1) / Dots);
}

void SharpScaler::ScalePairs(const uint32_t* dots, uint32_t* pixels, int first, int last) const
{
    for (int x = first; x <= last; ++x) {
        const uint32_t weight = Pairs[x].Weight;
        const uint32_t a = dots[Pairs[x].Dot];
        const uint32_t b = dots[Pairs[x].Dot + (weight != 0)];  // the last dot has no next one to take
        Mix mix;
        mix.Add(a, Whole - weight);
        mix.Add(b, weight);
        pixels[x] = mix.Result();
    }
}

void SharpScaler::CopyLine(int line, int like, int firstDot, int lastDot)
{
    int first = firstDot;
    int last = lastDot;
    Across.PixelsOf(first, last);
    const auto width = static_cast<size_t>(Width());
    std::memcpy(&Lines[line * width + first], &Lines[like * width + first], (last - first + 1) * sizeof(uint32_t));
}

void SharpScaler::ScaleLine(int line, const uint32_t* dots, int firstDot, int lastDot)
{
    int first = firstDot;
    int last = lastDot;
    Across.PixelsOf(first, last);
    uint32_t* pixels = &Lines[static_cast<size_t>(line) * Width()];
    if (!Pairs.empty()) {
        ScalePairs(dots, pixels, first, last);
        return;
    }
    const Share* shares = Across.Shares.data();
    for (int x = first; x <= last; ++x) {
        const uint32_t from = Across.Starts[x];
        const uint32_t to = Across.Starts[x + 1];
        if (to - from == 1) {
            pixels[x] = dots[shares[from].Dot];
            continue;
        }
        Mix mix;
        for (uint32_t s = from; s < to; ++s) {
            mix.Add(dots[shares[s].Dot], shares[s].Weight);
        }
        pixels[x] = mix.Result();
    }
}

void SharpScaler::RowsOf(int line, int& first, int& last) const
{
    first = line;
    last = line;
    Down.PixelsOf(first, last);
}

void SharpScaler::ColumnsOf(int firstDot, int lastDot, int& first, int& last) const
{
    first = firstDot;
    last = lastDot;
    Across.PixelsOf(first, last);
}

void SharpScaler::ComposeRow(int row, uint32_t* pixels, int first, int last) const
{
    const uint32_t from = Down.Starts[row];
    const uint32_t to = Down.Starts[row + 1];
    const auto lineOf = [this](const Share& share) { return &Lines[static_cast<size_t>(share.Dot) * Width()]; };
    if (to - from == 1) {
        std::memcpy(pixels + first, lineOf(Down.Shares[from]) + first,
                    static_cast<size_t>(last - first + 1) * sizeof(uint32_t));
        return;
    }
    for (int x = first; x <= last; ++x) {
        Mix mix;
        for (uint32_t s = from; s < to; ++s) {
            mix.Add(lineOf(Down.Shares[s])[x], Down.Shares[s].Weight);
        }
        pixels[x] = mix.Result();
    }
}

}  // namespace host
