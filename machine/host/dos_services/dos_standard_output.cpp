// INT 21h AH=40h on handle 1: a program's standard output is the host's.
// Into a pipe or a file, DOS's line ends (CR LF in one write) become Linux's
// (LF); a terminal gets them as they are.
#include <unistd.h>

#include <cstdio>

#include "machine/dos.h"

namespace {

void WriteWithLinuxLineEnds(const char* text, uint16_t length)
{
    for (uint16_t at = 0; at < length; ++at) {
        const bool lineEnd = text[at] == '\r' && at + 1 < length && text[at + 1] == '\n';
        if (!lineEnd) {
            std::fputc(text[at], stdout);
        }
    }
}

}  // namespace

void DosWriteStandardOutput(const char* text, uint16_t length)
{
    static const bool ToTerminal = isatty(STDOUT_FILENO) != 0;
    // Through stdio, so it keeps its place among the runtime's own output.
    if (ToTerminal) {
        std::fwrite(text, 1, length, stdout);
    } else {
        WriteWithLinuxLineEnds(text, length);
    }
    std::fflush(stdout);
}
