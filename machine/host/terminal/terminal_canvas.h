#pragma once
// What a terminal shows: a grid of code page 437 characters, each in a
// foreground and background colour, and the escape sequences that bring a
// terminal from one grid to the next, touching only the cells that changed.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/host/terminal/terminal_colours.h"

namespace host {

struct TerminalCell {
    uint8_t Character = ' ';  // code page 437
    uint32_t Foreground = 0;  // 0xRRGGBB, or a palette index (TerminalColourOf)
    uint32_t Background = 0;

    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// A cell whose look on the terminal is not known: it looks like no other
// cell, so that an update draws over it.
inline constexpr TerminalCell UnknownCell{0, 0xFFFFFFFF, 0xFFFFFFFE};

struct TerminalCanvas {
    int Columns = 0;
    int Rows = 0;
    std::vector<TerminalCell> Cells;  // row-major

    TerminalCanvas() = default;
    TerminalCanvas(int columns, int rows) : Columns(columns), Rows(rows), Cells(static_cast<size_t>(columns) * rows) {}
    TerminalCell& At(int column, int row) { return Cells[static_cast<size_t>(row) * Columns + column]; }
    const TerminalCell& At(int column, int row) const { return Cells[static_cast<size_t>(row) * Columns + column]; }
    friend bool operator==(const TerminalCanvas&, const TerminalCanvas&) = default;
};

// Whether a terminal shows the two alike: a cell of one colour (foreground
// and background the same) looks the same whatever its character.
bool LookAlike(const TerminalCell& a, const TerminalCell& b);

// Appends the move of the terminal's cursor to cell (column, row), from 0.
void AppendMoveTo(int column, int row, std::string& out);

// Appends what turns a terminal that shows `before` (drawn from its top left
// corner) into one that shows `after`. A `before` of another size counts as
// unknown: the whole of `after` is drawn over a cleared screen. The cells'
// colours are those of a terminal of `depth`. The cells beside one whose
// character went are drawn again, which takes away what its glyph left
// there. Short: other unchanged cells are stepped over (or drawn again
// where that is shorter), colours set only when they change, and a cell of
// one colour drawn with one colour code at most: a full block in its
// foreground, anything else as a blank.
void AppendCanvasUpdate(const TerminalCanvas& before, const TerminalCanvas& after, ColourDepth depth, std::string& out);

// Appends the cells of row `row` of `canvas`, drawn from where the
// terminal's cursor stands, setting each colour they need.
void AppendRow(const TerminalCanvas& canvas, int row, ColourDepth depth, std::string& out);

// Moves the rows of `canvas` up by `rows`, as the terminal's lines move when
// it scrolls; the rows that come in at the bottom are unknown.
void ScrollUp(TerminalCanvas& canvas, int rows);

// Every colour of `canvas` as a terminal of `depth` takes it.
void ReduceColours(TerminalCanvas& canvas, ColourDepth depth);

}  // namespace host
