#pragma once
// A picture for the terminal in half blocks: each cell is the upper half
// block (code page 437 DFh), its foreground the upper pixel and its background
// the lower, so a cell holds two square pixels. The picture keeps 4:3 and is
// scaled, by averaging, to the largest size the terminal holds.
//
// The canvas is kept from frame to frame with each line's sums for each pixel
// column and each pixel's sums: a line's sums are worked out again only in the
// blocks of its dots that changed (PictureChanges), taken from the line above
// where its dots are the same (a scan-doubled mode's second line), and a
// pixel's sums move by the change of its lines' sums.
#include <vector>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/render/picture_changes.h"
#include "machine/host/terminal/terminal_canvas.h"

namespace host {

class HalfBlockCanvas {
public:
    // Every frame, shown or not, so that the changes of frames let pass count.
    void Note(const Picture& picture) { Changes.Note(picture); }
    // The picture in half blocks for a terminal of this size: an empty
    // canvas when the terminal is too small to show anything.
    const TerminalCanvas& Update(const Picture& picture, int terminalColumns, int terminalRows);

private:
    // The dots [First, End) that one pixel averages along an axis.
    struct Span {
        int First = 0;
        int End = 0;
    };
    struct ChannelSums {
        uint32_t Red = 0;
        uint32_t Green = 0;
        uint32_t Blue = 0;
    };
    void Layout(const Picture& picture, int terminalColumns, int terminalRows);
    Span ColumnsOf(uint32_t blocks) const;
    void TakeLine(const Picture& picture, int line, uint32_t blocks, ChannelSums* pixels);
    uint32_t MeanColour(int x, int y) const;

    TerminalCanvas Canvas;
    PictureChanges Changes;
    int PictureWidth = 0;
    int PictureHeight = 0;
    int TerminalColumns = 0;
    int TerminalRows = 0;
    std::vector<Span> Across;
    std::vector<uint32_t> BlocksAcross;  // each pixel column's blocks (Picture::ChangedBlocks)
    std::vector<int> ColumnOfDot;
    std::vector<Span> Down;
    // For each picture line and pixel column, the line's dots in that column
    // summed by channel (three fields of 21 bits).
    std::vector<uint64_t> LineSums;
    // For each pixel, row-major, its dots summed by channel.
    std::vector<ChannelSums> PixelSums;
};

}  // namespace host
