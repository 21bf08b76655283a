/*
 * Resizing works out, for each axis, which source dots every target pixel covers and with what
 * weight; composing a row then only looks these shares up and blends. Resize must therefore run
 * before any other call, and again when either size changes. A row within one line is scaled
 * across directly, while a row over several lines scales each of them across and mixes the results
 * by the vertical shares.
 */
#include "machine/host/window/sharp_scaler.h"

#include <algorithm>

namespace host {
namespace {

constexpr uint32_t Whole = 256;

// Pixel i spans [i * dots, (i + 1) * dots) and dot k spans [k * pixels,
// (k + 1) * pixels) on a common scale; a share is the overlap over `dots`,
// rounded so that the shares of a pixel add up to exactly Whole.
uint32_t RoundedShare(int64_t covered, int dots)
{
    // Adding half the divisor rounds to nearest. With 3 dots in one pixel the running totals are
    // 85, 171 and 256, so the shares are 85, 86 and 85.
    return static_cast<uint32_t>((covered * Whole * 2 + dots) / (2 * static_cast<int64_t>(dots)));
}

// The sum of `weight`-weighted dots, each channel rounded.
struct Mix {
    // Both sums start at half of 256 in each channel, for rounding. Weights that add up to 256
    // keep blue at FF80h at most, so it cannot carry into red, and red still fits in 32 bits.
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
    // One entry more than there are pixels, so Starts[i + 1] is valid for the last one too.
    Starts.assign(1, 0);
    for (int64_t i = 0; i < pixels; ++i) {
        const int64_t from = i * dots;
        const int64_t to = from + dots;
        uint32_t given = 0;
        for (int64_t k = from / pixels; k < dots && k * pixels < to; ++k) {
            // Rounding the running total, not each overlap, makes the shares end at exactly 256.
            // For 2 dots on 3 pixels, pixel 1 spans 2 to 4 and the dots meet at 3: it gets 128 of
            // each.
            const int64_t coveredSoFar = std::min(to, (k + 1) * pixels) - from;
            const uint32_t upTo = RoundedShare(coveredSoFar, dots);
            // A share that rounds to 0 is left out.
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
    // A pixel no wider than a dot touches two at most. Otherwise Pairs stays empty, which sends
    // the other methods to the full shares.
    if (width >= pictureWidth) {
        for (int x = 0; x < width; ++x) {
            const Share& first = Across.Shares[Across.Starts[x]];
            const bool two = Across.Starts[x + 1] - Across.Starts[x] == 2;
            Pairs.push_back({first.Dot, static_cast<uint16_t>(two ? Whole - first.Weight : 0)});
        }
    }
    Down.Resize(pictureHeight, height);
}

void SharpScaler::Axis::PixelsOf(int& first, int& last) const
{
    // On entry the arguments are dots, on return pixels. With 2 dots on 3 pixels, dot 0 gives 0 to
    // 1 and dot 1 gives 1 to 2: the shared pixel is in both ranges.
    const int64_t pixels = static_cast<int64_t>(Starts.size()) - 1;
    first = static_cast<int>(first * pixels / Dots);
    last = static_cast<int>(((last + 1) * pixels - 1) / Dots);
}

uint32_t SharpScaler::PairAt(const uint32_t* dots, int x) const
{
    const uint32_t weight = Pairs[x].Weight;
    const uint32_t a = dots[Pairs[x].Dot];
    const uint32_t b = dots[Pairs[x].Dot + (weight != 0)];  // the last dot has no next one to take
    Mix mix;
    mix.Add(a, Whole - weight);
    mix.Add(b, weight);
    return mix.Result();
}

uint32_t SharpScaler::AcrossAt(const uint32_t* dots, int x) const
{
    if (!Pairs.empty()) {
        return PairAt(dots, x);
    }
    const uint32_t from = Across.Starts[x];
    const uint32_t to = Across.Starts[x + 1];
    // A lone share weighs 256, so the dot passes unchanged.
    if (to - from == 1) {
        return dots[Across.Shares[from].Dot];
    }
    Mix mix;
    for (uint32_t s = from; s < to; ++s) {
        mix.Add(dots[Across.Shares[s].Dot], Across.Shares[s].Weight);
    }
    return mix.Result();
}

void SharpScaler::ScaleAcross(const uint32_t* dots, uint32_t* pixels, int first, int last) const
{
    if (!Pairs.empty()) {
        // Most pixels lie within one dot: they take it as it is.
        for (int x = first; x <= last; ++x) {
            pixels[x] = Pairs[x].Weight == 0 ? dots[Pairs[x].Dot] : PairAt(dots, x);
        }
        return;
    }
    for (int x = first; x <= last; ++x) {
        pixels[x] = AcrossAt(dots, x);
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

void SharpScaler::DotsOf(int first, int last, int& firstDot, int& lastDot) const
{
    firstDot = Across.Shares[Across.Starts[first]].Dot;
    lastDot = Across.Shares[Across.Starts[last + 1] - 1].Dot;
}

int SharpScaler::LineOfRow(int row) const
{
    // A single share means one line fills the row; any larger number gives -1.
    return Down.Starts[row + 1] - Down.Starts[row] == 1 ? Down.Shares[Down.Starts[row]].Dot : -1;
}

void SharpScaler::ComposeRow(int row, const Picture& picture, uint32_t* pixels, int first, int last) const
{
    const uint32_t from = Down.Starts[row];
    const uint32_t to = Down.Starts[row + 1];
    const auto lineOf = [&picture](const Share& share) { return picture.Line(share.Dot); };
    if (to - from == 1) {
        ScaleAcross(lineOf(Down.Shares[from]), pixels, first, last);
        return;
    }
    // Each line is blended across first, then down, with rounding at both steps.
    for (int x = first; x <= last; ++x) {
        Mix mix;
        for (uint32_t s = from; s < to; ++s) {
            mix.Add(AcrossAt(lineOf(Down.Shares[s]), x), Down.Shares[s].Weight);
        }
        pixels[x] = mix.Result();
    }
}

}  // namespace host
