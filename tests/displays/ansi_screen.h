#pragma once
// A small terminal for tests: it understands the escape sequences the
// terminal display writes (cursor position and forward, clear, reset, true
// colour, and for 256 and 16 colours the palette index as the colour) and
// keeps the cells they leave, so drawn output can be checked cell by cell.
#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/host/terminal/terminal_canvas.h"

namespace test {

class AnsiScreen {
public:
    AnsiScreen(int columns, int rows) : Screen(columns, rows) {}

    void Write(std::string_view bytes);
    // The cells as a canvas; characters back in code page 437 (-1 as '?').
    const host::TerminalCanvas& Cells() const { return Screen; }

private:
    void Csi(std::string_view parameters, char final);
    void Put(char32_t character);

    host::TerminalCanvas Screen;
    int Column = 0;
    int Row = 0;
    uint32_t Foreground = 0xAAAAAA;
    uint32_t Background = 0;
};

}  // namespace test
