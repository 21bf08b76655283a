// The DOS services of machine/dos.h that belong to the machine itself:
// interrupt vectors, memory blocks and exit.
#include "machine/dos.h"
#include "machine/host/pc/machine.h"

using host::Machine;

FarPointer DosGetVector(uint8_t interrupt)
{
    Machine& machine = Machine::Active();
    machine.BiosCall();
    // Vectors take four bytes each from address 0, offset word first: INT 21h is read from 84h and
    // 86h.
    uint32_t entry = interrupt * 4u;
    return FarPointer{machine.Memory().RamWord(entry + 2), machine.Memory().RamWord(entry)};
}

void DosSetVector(uint8_t interrupt, FarPointer handler)
{
    Machine& machine = Machine::Active();
    machine.BiosCall();
    machine.SetVector(interrupt, handler);
}

// The size is in paragraphs of 16 bytes. The allocator gets `segment` by reference, and its status
// byte is returned unchanged.
uint8_t DosAllocate(uint16_t paragraphs, uint16_t& segment)
{
    Machine::Active().BiosCall();
    return Machine::Active().DosMemory().Allocate(paragraphs, segment);
}

uint8_t DosFree(uint16_t segment)
{
    Machine::Active().BiosCall();
    return Machine::Active().DosMemory().Free(segment);
}

void DosExit(uint8_t code)
{
    Machine::Active().End(code);
}
