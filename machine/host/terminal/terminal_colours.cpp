/*
 * Turns the environment's colour announcement into a depth, and 24-bit colours into what a
 * terminal of that depth takes. For a reduced depth, the nearest palette entry is found by squared
 * distance over the three channels, and its index replaces the colour. Nothing is kept between
 * calls.
 */
#include "machine/host/terminal/terminal_colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

int Red(uint32_t rgb)
{
    return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(uint32_t rgb)
{
    return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(uint32_t rgb)
{
    return static_cast<int>(rgb & 0xFF);
}

// The root is left out since distances are only compared; the largest, 3 * 255 * 255 = 195075,
// fits an int.
int DistanceSquared(uint32_t a, uint32_t b)
{
    const int red = Red(a) - Red(b);
    const int green = Green(a) - Green(b);
    const int blue = Blue(a) - Blue(b);
    return red * red + green * green + blue * blue;
}

// The 16 colours as a VGA shows them, in ANSI order: a 16-colour terminal's
// own palette is close to these, and dark grey (8) is 55h, well off black.
constexpr std::array<uint32_t, 16> AnsiColours = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// xterm's cube levels, and its grey ramp 8, 18, ... 238.
constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};

int NearestCubeLevel(int value)
{
    int nearest = 0;
    for (int level = 1; level < 6; ++level) {
        // A tie keeps the lower level: 115 is 20 from both 95 and 135 and gives 95.
        if (std::abs(CubeLevels[level] - value) < std::abs(CubeLevels[nearest] - value)) {
            nearest = level;
        }
    }
    return nearest;
}

uint32_t Nearest256(uint32_t rgb)
{
    const int red = NearestCubeLevel(Red(rgb));
    const int green = NearestCubeLevel(Green(rgb));
    const int blue = NearestCubeLevel(Blue(rgb));
    const auto cube = static_cast<uint32_t>(CubeLevels[red] << 16 | CubeLevels[green] << 8 | CubeLevels[blue]);
    const int mean = (Red(rgb) + Green(rgb) + Blue(rgb)) / 3;
    // Adding 5 rounds to the nearest step; the clamp holds means above 242 at 238, the ramp's last
    // grey.
    const int step = std::clamp((mean - 8 + 5) / 10, 0, 23);
    const int greyLevel = 8 + 10 * step;
    const auto grey = static_cast<uint32_t>(greyLevel << 16 | greyLevel << 8 | greyLevel);
    // On a tie the cube wins. 0x808080: the cube offers 135 a channel, the ramp exactly 128 at
    // step 12, so the result is 244.
    if (DistanceSquared(rgb, grey) < DistanceSquared(rgb, cube)) {
        return static_cast<uint32_t>(232 + step);
    }
    return static_cast<uint32_t>(16 + 36 * red + 6 * green + blue);
}

uint32_t Nearest16(uint32_t rgb)
{
    uint32_t nearest = 0;
    for (uint32_t index = 1; index < AnsiColours.size(); ++index) {
        if (DistanceSquared(rgb, AnsiColours[index]) < DistanceSquared(rgb, AnsiColours[nearest])) {
            nearest = index;
        }
    }
    return nearest;
}

bool EndsWith(const char* text, const char* ending)
{
    const size_t length = std::strlen(text);
    const size_t endingLength = std::strlen(ending);
    // The length test must come first, or the pointer could start before the text.
    return length >= endingLength && std::strcmp(text + length - endingLength, ending) == 0;
}

}  // namespace

ColourDepth ColourDepthOf(const char* colorterm, const char* term)
{
    // Matched whole and case-sensitively, and ahead of TERM.
    if (colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
        return ColourDepth::TrueColour;
    }
    if (term != nullptr && EndsWith(term, "-256color")) {
        return ColourDepth::Palette256;
    }
    return ColourDepth::Palette16;
}

// Reduce a colour once only: a returned index passed in again would be read as RGB, 244 as a blue.
uint32_t TerminalColourOf(ColourDepth depth, uint32_t rgb)
{
    switch (depth) {
    case ColourDepth::Palette256:
        return Nearest256(rgb);
    case ColourDepth::Palette16:
        return Nearest16(rgb);
    case ColourDepth::TrueColour:
        break;
    }
    return rgb;
}

}  // namespace host
