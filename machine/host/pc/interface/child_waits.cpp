// child_waits.h on the emulated PC: machine time and the system's Ctrl-Break.
#include "machine/host/pc/interface/child_waits.h"

#include "machine/host/pc/machine.h"

using host::Machine;

namespace host {

void ChildStarts()
{
    Machine::Active().CommandStarts();
}

void ChildRan(uint32_t microseconds)
{
    Machine::Active().CommandRan(TicksFromMicroseconds(microseconds));
}

void ChildEnded()
{
    Machine::Active().CommandEnded();
}

bool TakeSystemCtrlBreak()
{
    return Machine::Active().TakeSystemBreak();
}

}  // namespace host
