/*
 * Scales pictures by exact area coverage and measures how far two pictures differ. InWindow picks
 * a centred rectangle and has AreaScaled fill it; AreaScaled weighs each dot by Overlap across
 * times Overlap down and reads colours through Channel. LargestChannelDifference then reduces two
 * pictures to one number a test can hold against a tolerance. The functions share no state.
 */
#include "tests/displays/area_scaled.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace test {
using host::Picture;

namespace {

// How much of pixel [pixel, pixel + 1) dot `dot` covers, `scale` pixels a dot.
double Overlap(int pixel, int dot, double scale)
{
    // The outer max turns the negative length of a dot that misses the pixel into 0. At scale 1.5,
    // pixel 1 and dot 0 give min(2, 1.5) - max(1, 0) = 0.5.
    return std::max(0.0, std::min(pixel + 1.0, (dot + 1) * scale) - std::max(double(pixel), dot * scale));
}

int Channel(uint32_t dot, int shift)
{
    return static_cast<int>(dot >> shift & 0xFF);
}

}  // namespace

Picture AreaScaled(const Picture& picture, int width, int height)
{
    const double across = double(width) / picture.Width;
    const double down = double(height) / picture.Height;
    Picture scaled{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[3] = {0, 0, 0};
            // Starts at the dot under the pixel's top edge and stops at the first one beginning at
            // or past its bottom edge. With 2 rows scaled to 3 (`down` 1.5), pixel row 1 takes
            // dots 0 and 1, half a pixel each. The Height bound keeps floating-point rounding from
            // reaching past the last row.
            for (int dy = int(y / down); dy < picture.Height && dy * down < y + 1; ++dy) {
                for (int dx = int(x / across); dx < picture.Width && dx * across < x + 1; ++dx) {
                    const double share = Overlap(x, dx, across) * Overlap(y, dy, down);
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += share * Channel(picture.At(dx, dy), 16 - 8 * c);
                    }
                }
            }
            // The shares of one pixel add up to 1, so each rounded sum stays within 0 to 255 and
            // cannot carry into the next channel. Red was summed first and ends up highest.
            uint32_t dot = 0;
            for (int c = 0; c < 3; ++c) {
                dot = dot << 8 | static_cast<uint32_t>(std::lround(sum[c]));
            }
            scaled.Dots[static_cast<size_t>(y) * width + x] = dot;
        }
    }
    return scaled;
}

Picture InWindow(const Picture& picture, int windowWidth, int windowHeight)
{
    // A 100x50 window gives height min(50, 75) = 50 and width 67 (66.67 rounded); of the 33
    // columns left over, 16 go left and 17 right.
    const int height = std::min(windowHeight, windowWidth * 3 / 4);
    const int width = std::min(windowWidth, static_cast<int>(std::lround(height * 4.0 / 3)));
    const int left = (windowWidth - width) / 2;
    const int top = (windowHeight - height) / 2;
    const Picture scaled = AreaScaled(picture, width, height);
    // The vector starts as zeros, which is the black border; only the rectangle's rows are copied
    // over it.
    Picture window{windowWidth, windowHeight, std::vector<uint32_t>(static_cast<size_t>(windowWidth) * windowHeight)};
    for (int y = 0; y < height; ++y) {
        std::copy_n(&scaled.Dots[static_cast<size_t>(y) * width], width,
                    &window.Dots[static_cast<size_t>(top + y) * windowWidth + left]);
    }
    return window;
}

int LargestChannelDifference(const Picture& a, const Picture& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.Dots.size() && i < b.Dots.size(); ++i) {
        for (int shift = 0; shift <= 16; shift += 8) {
            largest = std::max(largest, std::abs(Channel(a.Dots[i], shift) - Channel(b.Dots[i], shift)));
        }
    }
    // Differing dot counts give the largest possible difference, so a cut-off picture cannot pass
    // for a match.
    return a.Dots.size() == b.Dots.size() ? largest : 255;
}

}  // namespace test
