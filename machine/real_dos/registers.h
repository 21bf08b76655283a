#pragma once
// The register image handed to a BIOS or DOS interrupt and read back after it.
// One layout shared with interrupts.asm, which loads it, issues the INT and
// stores the results; DS and ES of the caller are kept (ES must equal DS in
// compiled code), so far arguments travel in the Ds/Es fields only.
#include <cstdint>

// clang-format off
struct Registers {
    uint32_t Eax;  // offset 0
    uint32_t Ebx;  // 4
    uint32_t Ecx;  // 8
    uint32_t Edx;  // 12
    uint32_t Esi;  // 16
    uint32_t Edi;  // 20
    uint32_t Ebp;  // 24
    uint16_t Ds;   // 28
    uint16_t Es;   // 30
    uint16_t Flags;  // 32, after the INT
};
// clang-format on

namespace CpuFlag {
inline constexpr uint16_t Carry = 0x0001;
inline constexpr uint16_t Zero = 0x0040;
}  // namespace CpuFlag

// The segment of the program's code, data and stack (CS = DS = ES = SS).
uint16_t ProgramSegment();

// The program's one register image, made fresh: all registers 0, Ds and Es
// the program's segment. One image serves every call, as no two are ever in
// progress at once (the interrupt handlers make none); a static image also
// spares each call a 36-byte local, which the compiler would align.
Registers& FreshRegisters();

extern "C" {
void CallInterrupt10(Registers* registers);  // video BIOS
void CallInterrupt15(Registers* registers);  // system services (wait)
void CallInterrupt16(Registers* registers);  // keyboard BIOS
void CallInterrupt21(Registers* registers);  // DOS
}

inline uint8_t HighByte(uint32_t value)
{
    return static_cast<uint8_t>(value >> 8);
}
inline uint8_t LowByte(uint32_t value)
{
    return static_cast<uint8_t>(value);
}
// AH = function, AL = subfunction.
inline uint32_t Function(uint8_t high, uint8_t low = 0)
{
    return static_cast<uint32_t>(high) << 8 | low;
}
// 16-bit offsets of the program's own data, which lies in the segment of DS.
inline uint32_t NearOffset(const void* data)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
}
