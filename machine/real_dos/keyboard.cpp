// The BIOS keyboard on real hardware (INT 16h) and the Ctrl-Break note that
// the program's INT 1Bh handler (handlers.asm) leaves.
#include "machine/keyboard.h"

#include "machine/real_dos/handlers.h"
#include "machine/real_dos/registers.h"

namespace {

Registers& CallKeyboard(uint8_t function)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(function);
    CallInterrupt16(&registers);
    return registers;
}

}  // namespace

bool BiosKeyAvailable()
{
    return (CallKeyboard(0x01).Flags & CpuFlag::Zero) == 0;
}

uint16_t BiosReadKey()
{
    return static_cast<uint16_t>(CallKeyboard(0x00).Eax);
}

void BiosFlushKeyboard()
{
    while (BiosKeyAvailable()) {
        BiosReadKey();
    }
}

bool TakeCtrlBreak()
{
    // One exchange, so a break that arrives while the note is read is not lost.
    uint8_t noted = 0;
    asm volatile("xchgb %0, %1" : "+q"(noted), "+m"(CtrlBreakNoted) : : "memory");
    return noted != 0;
}
