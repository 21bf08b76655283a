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
    // ReadByte takes a linear address, so the far pointer is converted here, while ReadWord below
    // takes the far pointer itself.
    return Machine::Active().ReadByte(host::LinearAddress(address));
}

uint16_t PeekWord(FarPointer address)
{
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

// Copies upwards one word at a time, so where the areas overlap and the destination is the higher
// one, words already overwritten are read again.
void CopyWords(FarPointer destination, FarPointer source, uint16_t count)
{
    Machine& machine = Machine::Active();
    for (uint16_t i = 0; i < count; ++i) {
        // Cut to 16 bits: from word 8000h on, the offset starts again at 0.
        uint16_t offset = static_cast<uint16_t>(i * 2);
        machine.WriteWord(FarAdd(destination, offset), machine.ReadWord(FarAdd(source, offset)));
    }
}

void FillWords(FarPointer destination, uint16_t value, uint16_t count)
{
    Machine& machine = Machine::Active();
    for (uint16_t i = 0; i < count; ++i) {
        machine.WriteWord(FarAdd(destination, static_cast<uint16_t>(i * 2)), value);
    }
}

// `bytes` counts bytes, unlike the word counts above, and each one gets its own far address and
// conversion. A count of 0 touches nothing.
void CopyToFar(FarPointer destination, const void* source, uint16_t bytes)
{
    Machine& machine = Machine::Active();
    const auto* from = static_cast<const uint8_t*>(source);
    for (uint16_t i = 0; i < bytes; ++i) {
        machine.WriteByte(host::LinearAddress(FarAdd(destination, i)), from[i]);
    }
}

void CopyFromFar(void* destination, FarPointer source, uint16_t bytes)
{
    Machine& machine = Machine::Active();
    auto* to = static_cast<uint8_t*>(destination);
    for (uint16_t i = 0; i < bytes; ++i) {
        to[i] = machine.ReadByte(host::LinearAddress(FarAdd(source, i)));
    }
}

// Passes a plain off state and keeps no nesting depth here.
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
    // Waits by advancing the machine, not by sleeping here; the ull factor makes the product 64
    // bits wide.
    Machine::Active().Advance(host::TicksFromMicroseconds(milliseconds * 1000ull));
}

void Beep()
{
    Machine::Active().Beep();
}
