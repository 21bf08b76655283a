// INT 21h AH=40h on handle 1: a program's standard output is the host's.
#include <cstdio>

#include "machine/dos.h"

void DosWriteStandardOutput(const char* text, uint16_t length)
{
    // Through stdio, so it keeps its place among the runtime's own output.
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
}
