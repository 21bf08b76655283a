/*
 * Builds a zeroed register set whose Ds and Es both hold the current DS.
 */
#include "machine/dos/registers.h"

Registers ProgramRegisters()
{
    Registers registers{};
    uint16_t segment;
    asm("movw %%ds, %w0" : "=r"(segment));
    registers.Ds = segment;
    registers.Es = segment;
    return registers;
}
