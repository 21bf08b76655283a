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

// The blocks that dots [first, end) lie in.
uint32_t BlocksOfDots(int first, int end)
{
    uint32_t blocks = 0;
    for (int block = first / ChangeBlockDots; block <= (end - 1) / ChangeBlockDots && block < 32; ++block) {
        blocks |= 1u << block;
    }
    return blocks;
}

}  // namespace

void HalfBlockCanvas::Layout(const Picture& picture, int terminalColumns, int terminalRows)
{
    PictureWidth = picture.Width;
    PictureHeight = picture.Height;
    TerminalColumns = terminalColumns;
    TerminalRows = terminalRows;
    Changes.Forget();
    Canvas = {};
    Across.clear();
    BlocksAcross.clear();
    Down.clear();
    // Pixels: width:height = 4:3, at most one a column and two a row.
    int width = std::min({terminalColumns, terminalRows * 2 * 4 / 3, picture.Width});
    int height = std::min(width * 3 / 4, picture.Height);
    height -= height % 2;
    width = height * 4 / 3;
    if (height < 2 || width < 1) {
        return;
    }
    Canvas = TerminalCanvas(width, height / 2);
    for (TerminalCell& cell : Canvas.Cells) {
        cell.Character = UpperHalfBlock;
    }
    for (int x = 0; x < width; ++x) {
        Across.push_back({x * picture.Width / width, (x + 1) * picture.Width / width});
        BlocksAcross.push_back(BlocksOfDots(Across.back().First, Across.back().End));
    }
    for (int y = 0; y < height; ++y) {
        Down.push_back({y * picture.Height / height, (y + 1) * picture.Height / height});
    }
}

const TerminalCanvas& HalfBlockCanvas::Update(const Picture& picture, int terminalColumns, int terminalRows)
{
    if (picture.Width != PictureWidth || picture.Height != PictureHeight || terminalColumns != TerminalColumns ||
        terminalRows != TerminalRows) {
        Layout(picture, terminalColumns, terminalRows);
    }
    Changes.Note(picture);
    const bool all = Changes.All();
    for (int y = 0; y < static_cast<int>(Down.size()); ++y) {
        uint32_t changed = 0;
        for (int line = Down[y].First; line < Down[y].End && !all; ++line) {
            changed |= Changes.Line(line);
        }
        if (changed == 0 && !all) {
            continue;
        }
        for (int x = 0; x < static_cast<int>(Across.size()); ++x) {
            if ((changed & BlocksAcross[x]) == 0 && !all) {
                continue;
            }
            TerminalCell& cell = Canvas.At(x, y / 2);
            (y % 2 == 0 ? cell.Foreground : cell.Background) =
                MeanColour(picture, Across[x].First, Across[x].End, Down[y].First, Down[y].End);
        }
    }
    Changes.Shown();
    return Canvas;
}

}  // namespace host
