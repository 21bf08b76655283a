#pragma once
// Scales the beam's picture to a rectangle of any size with sharp dots: as if
// each dot were first repeated a whole number of times (nearest) and the
// result then averaged down to the rectangle by area. Every dot covers exactly
// width/picture-width by height/picture-height pixels, so none is dropped and
// all come out the same width; a pixel on the border of two dots mixes them
// by how much of each it covers. Lines are scaled across one at a time, so a
// frame costs what changed in it, not the rectangle's size.
#include <cstdint>
#include <vector>

namespace host {

class SharpScaler {
public:
    // A picture of `pictureWidth` x `pictureHeight` dots to `width` x `height` pixels.
    void Resize(int pictureWidth, int pictureHeight, int width, int height);
    int Width() const { return static_cast<int>(Across.Starts.size()) - 1; }
    int Height() const { return static_cast<int>(Down.Starts.size()) - 1; }

    // Scales picture line `line` (its dots) across, for the rows it is part of.
    void ScaleLine(int line, const uint32_t* dots);
    // The first and last rectangle rows that picture line `line` is part of.
    void RowsOf(int line, int& first, int& last) const;
    // Rectangle row `row` (Width() pixels) from the lines scaled across.
    void ComposeRow(int row, uint32_t* pixels) const;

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
    };

    Axis Across;
    Axis Down;
    std::vector<uint32_t> Lines;  // each picture line scaled across, Width() pixels each
};

}  // namespace host
