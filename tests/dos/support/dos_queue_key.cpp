/*
 * Loads the registers for the keyboard interrupt: scan code in CH, character in CL.
 */
#include "machine/dos/registers.h"
#include "tests/dos/stops/stop_points.h"

void QueueSpaceKey()
{
    Registers registers = ProgramRegisters();
    registers.Eax = Function(0x05);
    registers.Ecx = Function(0x39, ' ');  // scan code 39h, character 20h
    CallInterrupt16(&registers);
}
