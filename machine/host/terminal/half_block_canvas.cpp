#include "machine/host/terminal/half_block_canvas.h"

#include <algorithm>

namespace host {
namespace {

constexpr uint8_t UpperHalfBlock = 0xDF;

// The mean colour of the dots [x0, x1) x [y0, y1).
uint32_t MeanColour(const Picture& picture, int x0, int x1, int y0, int y1)
{
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* dots = picture.Dots.data() + static_cast<size_t>(y) * picture.Width;
        for (int x = x0; x < x1; ++x) {
            red += (dots[x] >> 16) & 0xFF;
            green += (dots[x] >> 8) & 0xFF;
            blue += dots[x] & 0xFF;
        }
    }
    const auto count = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
    return (red / count) << 16 | (green / count) << 8 | blue / count;
}

}  // namespace

TerminalCanvas HalfBlockCanvas(const Picture& picture, int terminalColumns, int terminalRows)
{
    // Pixels: width:height = 4:3, at most one a column and two a row.
    int width = std::min({terminalColumns, terminalRows * 2 * 4 / 3, picture.Width});
    int height = std::min(width * 3 / 4, picture.Height);
    height -= height % 2;
    width = height * 4 / 3;
    if (height < 2 || width < 1) {
        return {};
    }
    TerminalCanvas canvas(width, height / 2);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * picture.Height / height;
        const int y1 = (y + 1) * picture.Height / height;
        for (int x = 0; x < width; ++x) {
            const uint32_t colour =
                MeanColour(picture, x * picture.Width / width, (x + 1) * picture.Width / width, y0, y1);
            TerminalCell& cell = canvas.At(x, y / 2);
            cell.Character = UpperHalfBlock;
            (y % 2 == 0 ? cell.Foreground : cell.Background) = colour;
        }
    }
    return canvas;
}

}  // namespace host
