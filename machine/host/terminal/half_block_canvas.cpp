#include "machine/host/terminal/half_block_canvas.h"

#include <algorithm>

namespace host {
namespace {

constexpr uint8_t UpperHalfBlock = 0xDF;

// A line's dots summed by channel, kept in one word 21 bits apart: a line of
// up to 8224 dots cannot carry one channel into the next.
constexpr int ChannelBits = 21;
constexpr uint64_t Channel = (uint64_t{1} << ChannelBits) - 1;

uint64_t LineSum(const uint32_t* dots, int x0, int x1)
{
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    for (int x = x0; x < x1; ++x) {
        red += (dots[x] >> 16) & 0xFF;
        green += (dots[x] >> 8) & 0xFF;
        blue += dots[x] & 0xFF;
    }
    return uint64_t{red} << 2 * ChannelBits | uint64_t{green} << ChannelBits | blue;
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
    LineSums.assign(static_cast<size_t>(picture.Height) * width, 0);
}

const TerminalCanvas& HalfBlockCanvas::Update(const Picture& picture, int terminalColumns, int terminalRows)
{
    if (picture.Width != PictureWidth || picture.Height != PictureHeight || terminalColumns != TerminalColumns ||
        terminalRows != TerminalRows) {
        Layout(picture, terminalColumns, terminalRows);
    }
    Changes.Note(picture);
    const int width = static_cast<int>(Across.size());
    for (int y = 0; y < static_cast<int>(Down.size()); ++y) {
        uint32_t changed = 0;
        for (int line = Down[y].First; line < Down[y].End; ++line) {
            const uint32_t blocks = Changes.Line(line);
            changed |= blocks;
            if (blocks != 0) {
                TakeLine(picture, line, blocks);
            }
        }
        for (int x = 0; x < width && changed != 0; ++x) {
            if ((changed & BlocksAcross[x]) != 0) {
                TerminalCell& cell = Canvas.At(x, y / 2);
                (y % 2 == 0 ? cell.Foreground : cell.Background) = MeanColour(x, Down[y]);
            }
        }
    }
    Changes.Shown();
    return Canvas;
}

// The sums of picture line `line` for the pixel columns whose dots lie in
// changed blocks `blocks`.
void HalfBlockCanvas::TakeLine(const Picture& picture, int line, uint32_t blocks)
{
    const uint32_t* dots = picture.Dots.data() + static_cast<size_t>(line) * picture.Width;
    uint64_t* sums = &LineSums[static_cast<size_t>(line) * Across.size()];
    for (size_t x = 0; x < Across.size(); ++x) {
        if ((blocks & BlocksAcross[x]) != 0) {
            sums[x] = LineSum(dots, Across[x].First, Across[x].End);
        }
    }
}

// The mean colour of pixel column `x` over the lines of `down`.
uint32_t HalfBlockCanvas::MeanColour(int x, const Span& down) const
{
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    for (int line = down.First; line < down.End; ++line) {
        const uint64_t sum = LineSums[static_cast<size_t>(line) * Across.size() + x];
        red += static_cast<uint32_t>(sum >> 2 * ChannelBits & Channel);
        green += static_cast<uint32_t>(sum >> ChannelBits & Channel);
        blue += static_cast<uint32_t>(sum & Channel);
    }
    const auto count = static_cast<uint32_t>((Across[x].End - Across[x].First) * (down.End - down.First));
    return (red / count) << 16 | (green / count) << 8 | blue / count;
}

}  // namespace host
