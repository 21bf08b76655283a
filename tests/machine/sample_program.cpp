// A small program for whole-process tests of the runtime: writes a line,
// then reads keys and echoes them until Esc.
#include "machine/console.h"
#include "machine/program.h"

void ProgramMain()
{
    WriteText("Sample program");
    WriteLineEnd();
    for (;;) {
        uint8_t key = ReadKey();
        if (key == 27) {
            break;
        }
        WriteText(reinterpret_cast<const char*>(&key), 1);
    }
    WriteText("Bye");
}
