// machine/pc.h on the emulated PC.
#include "machine/host/pc/machine.h"
#include "machine/pc.h"

using host::Machine;

uint8_t In8(uint16_t port)
{
    return Machine::Active().In(port);
}

void Out8(uint16_t port, uint8_t value)
{
    Machine::Active().Out(port, value);
}

uint8_t PeekByte(FarPointer address)
{
    return Machine::Active().ReadByte(host::LinearAddress(address));
}

uint16_t PeekWord(FarPointer address)
{
    // Words are passed on as far pointers, not linear addresses as bytes are, so the machine still
    // knows the offset when a word meets the segment's end.
    return Machine::Active().ReadWord(address);
}

void PokeByte(FarPointer address, uint8_t value)
{
    Machine::Active().WriteByte(host::LinearAddress(address), value);
}

void PokeWord(FarPointer address, uint16_t value)
{
    Machine::Active().WriteWord(address, value);
}

// The count is in words: 2000 moves 4000 bytes, a full 80 x 25 text screen.
void CopyWords(FarPointer destination, FarPointer source, uint16_t count)
{
    Machine::Active().CopyWords(destination, source, count);
}

void FillWords(FarPointer destination, uint16_t value, uint16_t count)
{
    Machine::Active().FillWords(destination, value, count);
}

void CopyToFar(FarPointer destination, const void* source, uint16_t bytes)
{
    Machine::Active().CopyToFar(destination, static_cast<const uint8_t*>(source), bytes);
}

void CopyFromFar(void* destination, FarPointer source, uint16_t bytes)
{
    Machine::Active().CopyFromFar(static_cast<uint8_t*>(destination), source, bytes);
}

// Reading ends at the first byte that differs, so the machine time spent depends on the data.
bool FarBytesEqual(FarPointer far, const void* near, uint16_t bytes)
{
    return Machine::Active().FarBytesEqual(far, static_cast<const uint8_t*>(near), bytes);
}

void DisableInterrupts()
{
    Machine::Active().SetInterruptsEnabled(false);
}

void EnableInterrupts()
{
    Machine::Active().SetInterruptsEnabled(true);
}

void WaitMilliseconds(uint16_t milliseconds)
{
    // The wait passes in machine time. The product is formed in 64 bits: 65535 ms is 65,535,000
    // microseconds.
    Machine::Active().Advance(host::TicksFromMicroseconds(milliseconds * 1000ull));
}

void Beep()
{
    Machine::Active().Beep();
}
