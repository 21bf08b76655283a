// VECTORS.COM NAME: writes the system's interrupt vectors of the ones a
// program takes over (00h, 02h, 1Bh, 21h, 23h, 24h, 34h-3Fh, 75h) to the file
// NAME as text, one "nn ssss:oooo" line each, so a batch file can compare them
// before and after another program ran.
#include "machine/dos.h"
#include "machine/program.h"
#include "machine/portable/vectors.h"
#include "tests/dosbox/support/dos_files.h"

namespace {

char Line[16];

char HexDigit(uint8_t value)
{
    return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

void PutHex(uint16_t value, uint8_t digits, uint8_t& at)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        Line[at++] = HexDigit(static_cast<uint8_t>((value >> shift) & 0xF));
    }
}

}  // namespace

void ProgramMain()
{
    ShortString<LongestCommandTail> tail = DosCommandTail();
    tail.Erase(0, 1);  // the blank after the program name
    SwapVectors();     // the system's vectors, not this program's own handlers
    uint16_t handle;
    CreateDosFile(tail.Text, handle);
    for (uint8_t interrupt : ProgramVectors) {
        FarPointer vector = DosGetVector(interrupt);
        uint8_t at = 0;
        PutHex(interrupt, 2, at);
        Line[at++] = ' ';
        PutHex(vector.Segment, 4, at);
        Line[at++] = ':';
        PutHex(vector.Offset, 4, at);
        Line[at++] = '\r';
        Line[at++] = '\n';
        WriteDosFile(handle, Line, at);
    }
    CloseDosFile(handle);
    SwapVectors();
}
