// A program for the display tests that crashes: it shows a line, waits for a
// key, then writes to an address in the first page, which no host process
// has mapped (a fault of the processor, as a real bug gives, not a signal
// sent from outside). The address comes from the key so that the compiler
// cannot see it.
#include <cstdint>

#include "machine/console.h"
#include "machine/vga.h"

void ProgramMain()
{
    SetTextMode(VideoMode::Colour80x25);
    WriteText("About to crash");
    const uintptr_t address = static_cast<uintptr_t>(ReadKey()) * 16;
    *reinterpret_cast<volatile int*>(address) = 0;
}
