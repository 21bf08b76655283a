// The screen side of the console: direct text memory writes with wrap and
// scroll, the way a fast console unit of the time wrote, the BIOS only for the
// cursor. Nothing here looks at Ctrl-Break.
#include "machine/console.h"
#include "machine/portable/console_state.h"
#include "machine/vga.h"

namespace {

constexpr char Bell = 7;
constexpr char Backspace = 8;
constexpr char LineFeed = 10;
constexpr char CarriageReturn = 13;

// The screen as one write call sees it.
struct Screen {
    uint16_t Segment;
    uint8_t Columns;
    uint8_t Rows;
    uint8_t Row;
    uint8_t Column;
};

Screen CurrentScreen()
{
    Screen screen{TextSegment(), BiosScreenColumns(), BiosScreenRows(), 0, 0};
    BiosGetCursorPosition(screen.Row, screen.Column);
    return screen;
}

uint16_t Blank()
{
    // Cleared and scrolled-in cells take the current attribute, so they show the background colour
    // in force.
    return static_cast<uint16_t>((Console.CurrentAttribute << 8) | ' ');
}

FarPointer CellAddress(const Screen& screen, uint8_t row, uint8_t column)
{
    // A cell is two bytes, character and attribute: with 80 columns, row 1 starts at offset 160.
    return FarPointer{screen.Segment, static_cast<uint16_t>((row * screen.Columns + column) * 2)};
}

void ScrollUp(const Screen& screen)
{
    uint16_t rowWords = screen.Columns;
    // The ranges overlap, which works because the copy ascends and the destination lies below the
    // source. At 80x25 it moves 1920 words and leaves the last 80 to be blanked.
    CopyWords(CellAddress(screen, 0, 0), CellAddress(screen, 1, 0),
              static_cast<uint16_t>(rowWords * (screen.Rows - 1)));
    FillWords(CellAddress(screen, static_cast<uint8_t>(screen.Rows - 1), 0), Blank(), rowWords);
}

void LineDown(Screen& screen)
{
    // The column stays as it is; on the bottom row the text moves up instead of the cursor.
    if (screen.Row + 1 < screen.Rows) {
        ++screen.Row;
    } else {
        ScrollUp(screen);
    }
}

void Put(Screen& screen, char character)
{
    switch (character) {
    case Bell:
        Beep();
        return;
    case Backspace:
        // Only moves the cursor: nothing is erased, and it stops at the left edge.
        if (screen.Column > 0) {
            --screen.Column;
        }
        return;
    case LineFeed:
        LineDown(screen);
        return;
    case CarriageReturn:
        screen.Column = 0;
        return;
    default:
        break;
    }
    // Without the cast to uint8_t, a signed character above 127 would spread its sign bits over
    // the attribute.
    PokeWord(CellAddress(screen, screen.Row, screen.Column),
             static_cast<uint16_t>((Console.CurrentAttribute << 8) | static_cast<uint8_t>(character)));
    // The wrap comes at once, so a character in the bottom right corner scrolls the screen.
    if (++screen.Column == screen.Columns) {
        screen.Column = 0;
        LineDown(screen);
    }
}

}  // namespace

void WriteToScreen(const char* text, uint16_t length)
{
    Screen screen = CurrentScreen();
    for (uint16_t i = 0; i < length; ++i) {
        Put(screen, text[i]);
    }
    // Put moves only the local copy of the cursor; the BIOS learns the final place here.
    BiosSetCursorPosition(screen.Row, screen.Column);
}

void ClearScreen()
{
    Screen screen = CurrentScreen();
    FillWords(CellAddress(screen, 0, 0), Blank(), static_cast<uint16_t>(screen.Columns * screen.Rows));
    BiosSetCursorPosition(0, 0);
}

void MoveCursor(uint8_t column, uint8_t row)
{
    // Positions count from 1, so the test also keeps 0 from wrapping to 255 below.
    if (column < 1 || row < 1 || column > BiosScreenColumns() || row > BiosScreenRows()) {
        return;
    }
    BiosSetCursorPosition(static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
}
