#pragma once
// The PC as a real-mode program sees it: I/O ports, segment:offset memory and
// the interrupt flag. On the host these reach the emulated PC; in the DOS build
// they are port instructions and far accesses through a segment register.
#include <cstdint>

// A real-mode address: segment x 16 + offset, wrapping at 1 MiB.
struct FarPointer {
    uint16_t Segment;
    uint16_t Offset;
};

// The address `bytes` further on in the same segment (the offset wraps at 64 KiB).
constexpr FarPointer FarAdd(FarPointer address, uint16_t bytes)
{
    return FarPointer{address.Segment, static_cast<uint16_t>(address.Offset + bytes)};
}

uint8_t In8(uint16_t port);
void Out8(uint16_t port, uint8_t value);

uint8_t PeekByte(FarPointer address);
uint16_t PeekWord(FarPointer address);
void PokeByte(FarPointer address, uint8_t value);
void PokeWord(FarPointer address, uint16_t value);

// REP MOVSW / REP STOSW: `count` 16-bit words in ascending order.
void CopyWords(FarPointer destination, FarPointer source, uint16_t count);
void FillWords(FarPointer destination, uint16_t value, uint16_t count);

// Between the program's own (near) data and far memory, byte by byte.
void CopyToFar(FarPointer destination, const void* source, uint16_t bytes);
void CopyFromFar(void* destination, FarPointer source, uint16_t bytes);
// REPE CMPSB: whether `bytes` of far memory equal the program's own data.
bool FarBytesEqual(FarPointer far, const void* near, uint16_t bytes);

// CLI / STI.
void DisableInterrupts();
void EnableInterrupts();

// Busy-waits about that many milliseconds of machine time; 0 returns at once.
void WaitMilliseconds(uint16_t milliseconds);

// The PC speaker's short beep (character 7 on the console).
void Beep();
