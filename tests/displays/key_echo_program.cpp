// A small program for the display tests: a coloured title (its shade
// blocks in dark grey), then every key it reads written back (extended keys
// as "<scan code in hex>", Enter as a line end) until Esc, which ends with
// "Bye". The cursor is off so that the picture stays still between keys;
// Tab turns it on, an underline on scanlines 13-14. A star typed goes
// straight into video memory at the top right corner, the cursor left where
// it stands.
#include "machine/console.h"
#include "machine/pc.h"
#include "machine/vga.h"

namespace {

void WriteHexByte(uint8_t value)
{
    constexpr char Digits[] = "0123456789ABCDEF";
    const char text[2] = {Digits[value >> 4], Digits[value & 15]};
    WriteText(text, 2);
}

// Row 0, column 79: two bytes a cell, 80 cells a row.
constexpr FarPointer TopRightCell{ColourTextSegment, 79 * 2};
constexpr uint16_t YellowStar = 0x0E00 | '*';

void SetCursorStart(uint8_t value)
{
    Out8(VgaPort::CrtcIndex, CrtcRegister::CursorStart);
    Out8(VgaPort::CrtcData, value);
}

}  // namespace

void ProgramMain()
{
    SetTextMode(VideoMode::Colour80x25);
    SetCursorStart(0x20);
    SetTextColour(14);
    WriteText("Display check \x01 ");
    SetTextColour(8);
    WriteText("\xB0\xB1\xB2\xDB");
    WriteLineEnd();
    SetTextColour(10);
    WriteText("Keys: ");
    for (;;) {
        const uint8_t key = ReadKey();
        if (key == 27) {
            break;
        }
        if (key == 0) {
            WriteText("<");
            WriteHexByte(ReadKey());
            WriteText(">");
        } else if (key == 13) {
            WriteLineEnd();
        } else if (key == 9) {
            SetCursorStart(0x0D);
        } else if (key == '*') {
            PokeWord(TopRightCell, YellowStar);
        } else {
            const char character = static_cast<char>(key);
            WriteText(&character, 1);
        }
    }
    WriteLineEnd();
    WriteText("Bye");
}
