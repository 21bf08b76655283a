#pragma once
// A text mode's screen as one frame shows it, decoded once a frame beside the
// renderer (text_screen_decoder.h): what the displays, the snapshots and the
// transcript read of a text mode, so that none of them decodes video memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

struct ScreenCell {
    uint8_t Character = ' ';   // code page 437
    uint8_t Attribute = 0x07;  // as text memory holds it
    // 0xRRGGBB, as the beam drew the cell on the scanlines nearest its
    // middle: the glyph's dots, and the others. A cell with dots of one kind
    // only (a blank, a full block, a character blinked off) has that colour
    // in both.
    uint32_t Foreground = 0;
    uint32_t Background = 0;

    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// One row of cells: a row that scrolled off the top of the screen.
struct ScreenRow {
    std::vector<ScreenCell> Cells;

    friend bool operator==(const ScreenRow&, const ScreenRow&) = default;
};

// Scanlines the beam drew with the same 16 attribute colours (0xRRGGBB),
// from FirstLine down to the next band's first line: one band for a steady
// palette, more where it changed as the beam went down the screen.
struct ColourBand {
    int FirstLine = 0;
    std::array<uint32_t, 16> Colours{};
};

struct ScreenCursor {
    int Column = 0;
    int Row = -1;         // -1: not on the screen
    bool Shown = false;   // on the screen and covering a scanline of its cell; it blinks
    uint32_t Colour = 0;  // 0xRRGGBB it is drawn in: its cell's foreground colour
};

struct TextScreen {
    int Columns = 0;
    int Rows = 0;                   // 0 in a graphics mode
    std::vector<ScreenCell> Cells;  // row-major
    std::vector<ColourBand> Bands;  // top to bottom
    ScreenCursor Cursor;
    // Rows from the top the program has used: down to the last row that holds
    // a character other than a blank, or down to the cursor's row when the
    // cursor stands past that row's start; 0 for a blank screen with the
    // cursor in its top left corner. What a terminal keeps of a final screen,
    // so that a prompt after it follows the last line written.
    int RowsInUse = 0;
    // The rows that scrolled off the top since the frame before, oldest
    // first, as they stood when they left; also in graphics modes.
    std::vector<ScreenRow> ScrolledOff;

    bool IsText() const { return Rows > 0; }
    const ScreenCell& At(int column, int row) const { return Cells[static_cast<size_t>(row) * Columns + column]; }
    const ScreenCell* Row(int row) const { return &Cells[static_cast<size_t>(row) * Columns]; }
};

}  // namespace host
