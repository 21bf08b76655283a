#pragma once
// What decides the dots of one text line. The renderer keeps the key a line
// was drawn from with its dots and draws the line again only when the key
// has changed.
#include <array>
#include <cstdint>

namespace host {

struct TextLineKey {
    static constexpr uint32_t NoCursor = 0x10000;  // no cell address

    // The layout: dots a cell, cells drawn, dots in the line.
    int CellWidth = 0;
    int Columns = 0;
    int Width = 0;
    std::array<uint32_t, 16> Colours{};  // RGB of the attribute colours
    bool LineGraphics = false;
    bool BlinkEnabled = false;
    // Whether a cell of the row blinks, known from the row's last drawing;
    // the blink phase matters only then.
    bool RowBlinks = false;
    bool BlinkedOff = false;
    uint32_t Cursor = NoCursor;  // the cell the cursor is drawn in, if it is in this line
    uint16_t FirstCell = 0;
    uint64_t CellWrites = 0;  // writes into the row's cells (planes 0 and 1)
    uint64_t FontWrites = 0;  // writes into plane 2

    bool operator==(const TextLineKey&) const = default;
};

}  // namespace host
