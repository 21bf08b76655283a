/*
 * Creates, writes and closes files through INT 21h. The public functions pass their registers to
 * CallDos and read the outcome from the block it returns, where a set carry flag means failure.
 */
#include "tests/dosbox/support/dos_files.h"

#include "machine/real_dos/registers.h"

namespace {

Registers& CallDos(uint32_t eax, uint32_t ebx, uint32_t ecx, FarPointer data)
{
    Registers& registers = FreshRegisters();
    registers.Eax = eax;
    registers.Ebx = ebx;
    registers.Ecx = ecx;
    registers.Ds = data.Segment;
    registers.Edx = data.Offset;
    CallInterrupt21(&registers);
    return registers;
}

FarPointer Near(const void* data)
{
    return FarPointer{ProgramSegment(), static_cast<uint16_t>(NearOffset(data))};
}

bool Failed(const Registers& registers)
{
    return (registers.Flags & CpuFlag::Carry) != 0;
}

}  // namespace

bool CreateDosFile(const char* name, uint16_t& handle)
{
    Registers& registers = CallDos(Function(0x3C), 0, 0, Near(name));
    // After a failure AX holds an error code instead, so the handle counts only when this returns
    // true.
    handle = static_cast<uint16_t>(registers.Eax);
    return !Failed(registers);
}

bool WriteDosFile(uint16_t handle, FarPointer data, uint16_t bytes)
{
    Registers& registers = CallDos(Function(0x40), handle, bytes, data);
    // A full disk gives a short count with carry clear, so the count is checked too.
    return !Failed(registers) && static_cast<uint16_t>(registers.Eax) == bytes;
}

bool WriteDosFile(uint16_t handle, const void* data, uint16_t bytes)
{
    return WriteDosFile(handle, Near(data), bytes);
}

void CloseDosFile(uint16_t handle)
{
    CallDos(Function(0x3E), handle, 0, FarPointer{0, 0});
}
