// A program for the display tests that crashes: it shows a line, waits for a
// key, then writes to an address no host process has (a fault of the
// processor, as a real bug would give, not a signal sent from outside).
#include "machine/console.h"
#include "machine/vga.h"

void ProgramMain()
{
    SetTextMode(VideoMode::Colour80x25);
    WriteText("About to crash");
    ReadKey();
    *reinterpret_cast<volatile int*>(16) = 0;
}
