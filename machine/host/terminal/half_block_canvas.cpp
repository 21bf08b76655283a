#include "machine/host/terminal/half_block_canvas.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace host {
namespace {

constexpr uint8_t UpperHalfBlock = 0xDF;

// A line's dots summed by channel, kept in one word 21 bits apart: a line of
// up to 8224 dots cannot carry one channel into the next.
constexpr int ChannelBits = 21;
constexpr uint64_t Channel = (uint64_t{1} << ChannelBits) - 1;

// Red and blue are summed in one word 16 bits apart, green in another: 256
// dots of 255 still fit each field.
constexpr int ChunkDots = 256;

uint64_t LineSum(const uint32_t* dots, int x0, int x1)
{
    uint64_t sum = 0;
    for (int first = x0; first < x1; first += ChunkDots) {
        const int end = std::min(x1, first + ChunkDots);
        uint32_t redBlue = 0;
        uint32_t green = 0;
        for (int x = first; x < end; ++x) {
            redBlue += dots[x] & 0xFF00FF;
            green += dots[x] & 0xFF00;
        }
        sum += uint64_t{redBlue >> 16} << 2 * ChannelBits | uint64_t{green >> 8} << ChannelBits | (redBlue & 0xFFFF);
    }
    return sum;
}

// The displayed dots [x0, x1) of a line whose kept dots `dots` are each shown
// `dotWidth` wide, summed as LineSum sums them: a kept dot counts once for
// each of its displayed dots in the span.
uint64_t DisplayedLineSum(const uint32_t* dots, int dotWidth, int x0, int x1)
{
    if (dotWidth == 1) {
        return LineSum(dots, x0, x1);
    }
    const int first = (x0 + dotWidth - 1) / dotWidth;  // the first kept dot wholly in the span
    const int end = x1 / dotWidth;                     // past the last one
    if (end < first) {
        return LineSum(dots, x0 / dotWidth, x0 / dotWidth + 1) * static_cast<uint64_t>(x1 - x0);
    }
    uint64_t sum = LineSum(dots, first, end) * static_cast<uint64_t>(dotWidth);
    if (x0 < first * dotWidth) {
        sum += LineSum(dots, first - 1, first) * static_cast<uint64_t>(first * dotWidth - x0);
    }
    if (x1 > end * dotWidth) {
        sum += LineSum(dots, end, end + 1) * static_cast<uint64_t>(x1 - end * dotWidth);
    }
    return sum;
}

// Whether the dots [firstDot, endDot) of `line` are those of the line above,
// as the mode 13h keys they were drawn from say: the same colours, the same
// palette indexes, each pixel one kept dot and black past them. No text line has
// been drawn into the picture (its keys would not tell).
bool SameDotsAsAbove(const Picture& picture, int line, int firstDot, int endDot)
{
    if (picture.RepeatsTheLineAbove(line)) {
        return true;
    }
    const std::vector<GraphicsLineKey>& keys = picture.GraphicsLineKeys;
    if (line < 1 || keys.size() != static_cast<size_t>(picture.Height) || !picture.LineKeys.empty()) {
        return false;
    }
    const GraphicsLineKey& key = keys[static_cast<size_t>(line)];
    const GraphicsLineKey& above = keys[static_cast<size_t>(line) - 1];
    if (key.Colours == 0 || key.Colours != above.Colours || key.Pixels != above.Pixels) {
        return false;
    }
    const int first = std::min(firstDot / picture.DotWidth, key.Pixels);
    const int end = std::min((endDot + picture.DotWidth - 1) / picture.DotWidth, key.Pixels);
    return end <= first ||
           std::memcmp(&key.Indexes[first], &above.Indexes[first], static_cast<size_t>(end - first)) == 0;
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
    ColumnOfDot.clear();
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
        ColumnOfDot.insert(ColumnOfDot.end(), static_cast<size_t>(Across.back().End - Across.back().First), x);
    }
    for (int y = 0; y < height; ++y) {
        Down.push_back({y * picture.Height / height, (y + 1) * picture.Height / height});
    }
    LineSums.assign(static_cast<size_t>(picture.Height) * width, 0);
    PixelSums.assign(static_cast<size_t>(height) * width, {});
}

const TerminalCanvas& HalfBlockCanvas::Update(const Picture& picture, int terminalColumns, int terminalRows)
{
    if (picture.Width != PictureWidth || picture.Height != PictureHeight || terminalColumns != TerminalColumns ||
        terminalRows != TerminalRows) {
        Layout(picture, terminalColumns, terminalRows);
    }
    Changes.Note(picture);
    for (int y = 0; y < static_cast<int>(Down.size()); ++y) {
        ChannelSums* pixels = &PixelSums[static_cast<size_t>(y) * Across.size()];
        uint32_t changed = 0;
        for (int line = Down[y].First; line < Down[y].End; ++line) {
            const uint32_t blocks = Changes.Line(line);
            changed |= blocks;
            if (blocks != 0) {
                TakeLine(picture, line, blocks, pixels);
            }
        }
        if (changed == 0) {
            continue;
        }
        const Span columns = ColumnsOf(changed);
        for (int x = columns.First; x < columns.End; ++x) {
            if ((changed & BlocksAcross[x]) != 0) {
                TerminalCell& cell = Canvas.At(x, y / 2);
                (y % 2 == 0 ? cell.Foreground : cell.Background) = MeanColour(x, y);
            }
        }
    }
    Changes.Shown();
    return Canvas;
}

// The pixel columns [First, End) that changed blocks `blocks` (not 0) reach.
HalfBlockCanvas::Span HalfBlockCanvas::ColumnsOf(uint32_t blocks) const
{
    const int lastDot = static_cast<int>(ColumnOfDot.size()) - 1;
    const int first = std::min(std::countr_zero(blocks) * ChangeBlockDots, lastDot);
    const int last = std::min((32 - std::countl_zero(blocks)) * ChangeBlockDots - 1, lastDot);
    return {ColumnOfDot[static_cast<size_t>(first)], ColumnOfDot[static_cast<size_t>(last)] + 1};
}

// The sums of picture line `line` for the pixel columns whose dots lie in
// changed blocks `blocks`, and the sums of the pixels `pixels` of its row.
void HalfBlockCanvas::TakeLine(const Picture& picture, int line, uint32_t blocks, ChannelSums* pixels)
{
    const size_t width = Across.size();
    const uint32_t* dots = picture.Line(line);
    uint64_t* sums = &LineSums[static_cast<size_t>(line) * width];
    const Span columns = ColumnsOf(blocks);
    const int firstDot = Across[static_cast<size_t>(columns.First)].First;
    const int endDot = Across[static_cast<size_t>(columns.End - 1)].End;
    // The line above has its sums of the dots as they are now.
    const bool likeAbove = SameDotsAsAbove(picture, line, firstDot, endDot);
    for (int x = columns.First; x < columns.End; ++x) {
        if ((blocks & BlocksAcross[x]) == 0) {
            continue;
        }
        const uint64_t sum = likeAbove ? sums[x - static_cast<ptrdiff_t>(width)]
                                       : DisplayedLineSum(dots, picture.DotWidth, Across[x].First, Across[x].End);
        ChannelSums& pixel = pixels[x];
        pixel.Red += static_cast<uint32_t>(sum >> 2 * ChannelBits) - static_cast<uint32_t>(sums[x] >> 2 * ChannelBits);
        pixel.Green += static_cast<uint32_t>(sum >> ChannelBits & Channel) -
                       static_cast<uint32_t>(sums[x] >> ChannelBits & Channel);
        pixel.Blue += static_cast<uint32_t>(sum & Channel) - static_cast<uint32_t>(sums[x] & Channel);
        sums[x] = sum;
    }
}

// The mean colour of pixel (x, y).
uint32_t HalfBlockCanvas::MeanColour(int x, int y) const
{
    const ChannelSums& sums = PixelSums[static_cast<size_t>(y) * Across.size() + x];
    const auto count = static_cast<uint32_t>((Across[x].End - Across[x].First) * (Down[y].End - Down[y].First));
    return (sums.Red / count) << 16 | (sums.Green / count) << 8 | sums.Blue / count;
}

}  // namespace host
