// machine/keyboard.h and the machine-time services of child_waits.h on the emulated PC.
#include "machine/host/pc/machine.h"
#include "machine/host/pc/child_waits.h"
#include "machine/keyboard.h"

using host::Machine;

bool BiosKeyAvailable()
{
    Machine::Active().BiosCall();
    return Machine::Active().KeyWaiting();
}

uint16_t BiosReadKey()
{
    Machine::Active().BiosCall();
    return Machine::Active().WaitForKey();
}

void BiosFlushKeyboard()
{
    Machine::Active().BiosCall();
    Machine::Active().FlushKeys();
}

bool TakeCtrlBreak()
{
    // The program's break is taken separately from the system's, which TakeSystemCtrlBreak below
    // asks for.
    return Machine::Active().TakeProgramBreak();
}

namespace host {

// Moves the machine's clock on by the given span, converted to ticks; no BiosCall is made for it.
void PassMachineTime(uint32_t microseconds)
{
    Machine::Active().Advance(TicksFromMicroseconds(microseconds));
}

bool TakeSystemCtrlBreak()
{
    return Machine::Active().TakeSystemBreak();
}

}  // namespace host
