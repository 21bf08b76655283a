#pragma once
// Scales the beam's picture to a rectangle of any size with sharp dots: as if
// each dot were first repeated a whole number of times (nearest) and the
// result then averaged down to the rectangle by area. Every dot covers exactly
// width/picture-width by height/picture-height pixels, so none is dropped and
// all come out the same width; a pixel on the border of two dots mixes them
// by how much of each it covers. It scales the dots a picture keeps
// (Picture::LineDots a line): the mixing is linear, so a dot shown two wide
// comes out as two equal dots would. A row is worked out from the picture's dots
// straight into the pixels it is asked for, so a frame costs what changed in
// it, not the rectangle's size.
#include <cstdint>
#include <vector>

#include "machine/host/pc/render/picture.h"

namespace host {

class SharpScaler {
public:
    // A picture of `pictureWidth` (kept dots a line) x `pictureHeight` dots to
    // `width` x `height` pixels.
    void Resize(int pictureWidth, int pictureHeight, int width, int height);
    int Width() const { return static_cast<int>(Across.Starts.size()) - 1; }
    int Height() const { return static_cast<int>(Down.Starts.size()) - 1; }

    // The first and last rectangle rows that picture line `line` is part of.
    void RowsOf(int line, int& first, int& last) const;
    // The first and last rectangle columns that dots `firstDot` to `lastDot` are part of.
    void ColumnsOf(int firstDot, int lastDot, int& first, int& last) const;
    // The first and last dots of a line that columns `first` to `last` mix.
    void DotsOf(int first, int last, int& firstDot, int& lastDot) const;
    // The one picture line that rectangle row `row` shows, -1 when it mixes two.
    int LineOfRow(int row) const;
    // Pixels `first` to `last` of rectangle row `row` (`pixels` is its pixel
    // 0) from the picture's dots.
    void ComposeRow(int row, const Picture& picture, uint32_t* pixels, int first, int last) const;

private:
    // One pixel's share of one dot, in 256ths; a pixel's shares add up to 256.
    struct Share {
        uint16_t Dot;
        uint16_t Weight;
    };
    // The shares of each pixel along one axis: pixel i has Shares[Starts[i]] up
    // to Shares[Starts[i + 1]].
    struct Axis {
        std::vector<Share> Shares;
        std::vector<uint32_t> Starts;
        int Dots = 0;
        void Resize(int dots, int pixels);
        // The pixels that dots `first` to `last` are part of.
        void PixelsOf(int& first, int& last) const;
    };

    // Pixels `first` to `last` of one line scaled across.
    void ScaleAcross(const uint32_t* dots, uint32_t* pixels, int first, int last) const;
    // Pixel `x` of one line scaled across.
    uint32_t AcrossAt(const uint32_t* dots, int x) const;
    uint32_t PairAt(const uint32_t* dots, int x) const;  // the same where Pairs hold

    // Across, where no pixel is narrower than a dot: pixel x mixes dot
    // Pairs[x].Dot with the next one, Pairs[x].Weight of it theirs.
    std::vector<Share> Pairs;  // empty where a pixel can cover more than two dots

    Axis Across;
    Axis Down;
};

}  // namespace host
