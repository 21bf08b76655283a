// The smallest DOS program on the machine layer: console text and an exit
// code, so the entry code, the backend and the exit path are proven alone.
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/program.h"

namespace {
// A static object with a constructor: the entry code must run .init_array.
struct Greeting {
    Greeting() : Code(7) {}
    uint8_t Code;
};
Greeting Started;
uint8_t Zeroed[512];  // .bss: the entry code must clear it
}  // namespace

void ProgramMain()
{
    WriteText("Hello from the DOS build");
    WriteLineEnd();
    uint16_t sum = 0;
    for (uint8_t value : Zeroed) {
        sum = static_cast<uint16_t>(sum + value);
    }
    ShortString<LongestCommandTail> tail = DosCommandTail();
    WriteText(tail);
    WriteLineEnd();
    Exit(sum == 0 ? Started.Code : 1);
}
