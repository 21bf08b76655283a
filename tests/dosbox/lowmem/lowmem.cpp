// LOWMEM.COM KB PROGRAM [ARGUMENTS]: takes all conventional memory but KB
// kilobytes, runs PROGRAM in what is left, and ends with PROGRAM's exit code
// (AH=4Dh), so the DOSBox tests can run a program short of memory.
#include "machine/dos.h"
#include "machine/real_dos/registers.h"
#include "machine/program.h"

namespace {

constexpr uint16_t ParagraphsPerKilobyte = 64;

uint16_t LargestFreeBlock()
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x48);
    registers.Ebx = 0xFFFF;  // more than there is: DOS answers with the largest block
    CallInterrupt21(&registers);
    return static_cast<uint16_t>(registers.Ebx);
}

}  // namespace

void ProgramMain()
{
    ShortString<LongestCommandTail> tail = DosCommandTail();
    uint8_t at = 0;
    while (at < tail.Length && tail.Text[at] == ' ') {
        ++at;
    }
    uint16_t kilobytes = 0;
    while (at < tail.Length && tail.Text[at] >= '0' && tail.Text[at] <= '9') {
        kilobytes = static_cast<uint16_t>(kilobytes * 10 + (tail.Text[at++] - '0'));
    }
    while (at < tail.Length && tail.Text[at] == ' ') {
        ++at;
    }
    ShortString<LongestCommandTail> path;
    path.Clear();
    while (at < tail.Length && tail.Text[at] != ' ') {
        path.Append(tail.Text[at++]);
    }
    uint16_t keep = static_cast<uint16_t>(kilobytes * ParagraphsPerKilobyte);
    uint16_t largest = LargestFreeBlock();
    uint16_t taken;
    if (largest > keep) {
        DosAllocate(static_cast<uint16_t>(largest - keep), taken);
    }
    if (DosExec(path.Text, tail.Text + at, static_cast<uint8_t>(tail.Length - at)) != DosError::None) {
        DosExit(254);
    }
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x4D);
    CallInterrupt21(&registers);
    DosExit(LowByte(registers.Eax));
}
