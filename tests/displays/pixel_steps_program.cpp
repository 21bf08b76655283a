// A small mode 13h program for the display tests: a line of text, then at
// the first key a switch to 320x200 with a pattern over the whole screen,
// and at every further key a few pixels changed: a small square somewhere
// and single pixels on both sides of a 64-pixel boundary, so that a frame
// changes only some rows, and parts of them. Esc ends it.
#include "machine/console.h"
#include "machine/pc.h"
#include "machine/vga.h"

namespace {

void Plot(int x, int y, uint8_t colour)
{
    PokeByte(FarPointer{GraphicsSegment, static_cast<uint16_t>(320 * y + x)}, colour);
}

}  // namespace

void ProgramMain()
{
    SetTextMode(VideoMode::Colour80x25);
    WriteText("Pixel steps: a key each step");
    if (ReadKey() == 27) {
        return;
    }
    BiosSetVideoMode(VideoMode::Graphics320x200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            Plot(x, y, static_cast<uint8_t>(x / 8 + y / 5));
        }
    }
    for (int step = 1; ReadKey() != 27; ++step) {
        const int left = step * 61 % 315;
        const int top = step * 47 % 197;
        for (int y = top; y < top + 3; ++y) {
            for (int x = left; x < left + 5; ++x) {
                Plot(x, y, static_cast<uint8_t>(step * 9 + 32));
            }
        }
        const int row = step * 13 % 200;
        const int edge = 64 * (step % 5);
        Plot(edge == 0 ? 0 : edge - 1, row, 15);
        Plot(edge, row, 40);
    }
    SetTextMode(VideoMode::Colour80x25);
}
