/*
 * Puts keys into the BIOS buffer through INT 16h and marks the stop point with an empty file,
 * whose existence alone is the signal, so a DOSBox run needs nobody at the keyboard.
 */
#include "machine/real_dos/registers.h"
#include "tests/dosbox/support/dos_files.h"
#include "tests/dosbox/stops/stop_points.h"

namespace {

void QueueKey(uint16_t key)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x05);
    registers.Ecx = key;
    CallInterrupt16(&registers);
}

}  // namespace

void QueueSpaceKey()
{
    QueueKey(Function(0x39, ' '));  // scan code 39h, character 20h
}

void RaiseCtrlBreak()
{
    QueueKey(0x0000);
    asm volatile("int $0x1B" ::: "memory");
}

void SignalStopReached()
{
    uint16_t handle;
    if (CreateDosFile("STOP.ON", handle)) {
        CloseDosFile(handle);
    }
}
