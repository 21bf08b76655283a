// machine/keyboard.h on the emulated PC.
#include "machine/host/pc/machine.h"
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

// Goes straight to the machine's program break, without the BiosCall that the key services above
// make first.
bool TakeCtrlBreak()
{
    return Machine::Active().TakeProgramBreak();
}
