#pragma once
// The picture the crunch tool works on: an 80x50 text screen that remembers
// which cells were written, since a crunched screen leaves the others alone.
#include <array>
#include <cstddef>
#include <cstdint>

namespace crunch {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 50;

struct Cell {
    uint8_t Character = ' ';
    uint8_t Attribute = 0;
    bool Written = false;

    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<Cell, ScreenColumns * ScreenRows> Cells{};

    Cell& At(int row, int column) { return Cells[static_cast<size_t>(row * ScreenColumns + column)]; }
    const Cell& At(int row, int column) const { return Cells[static_cast<size_t>(row * ScreenColumns + column)]; }
    bool operator==(const Screen&) const = default;
};

}  // namespace crunch
