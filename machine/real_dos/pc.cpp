// The PC on real hardware: port instructions, far memory through FS (compiled
// code relies on ES = DS, so ES is changed only inside one asm statement that
// puts it back), and the BIOS for waiting and the beep.
#include "machine/pc.h"

#include "machine/real_dos/registers.h"

uint8_t In8(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void Out8(uint16_t port, uint8_t value)
{
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

uint8_t PeekByte(FarPointer address)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(address.Segment), "r"(static_cast<uint32_t>(address.Offset))
                 : "memory");
    return value;
}

uint16_t PeekWord(FarPointer address)
{
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(address.Segment), "r"(static_cast<uint32_t>(address.Offset))
                 : "memory");
    return value;
}

void PokeByte(FarPointer address, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(address.Segment), "r"(static_cast<uint32_t>(address.Offset)), "q"(value)
                 : "memory");
}

void PokeWord(FarPointer address, uint16_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%1)"
                 :
                 : "r"(address.Segment), "r"(static_cast<uint32_t>(address.Offset)), "r"(value)
                 : "memory");
}

// clang-format off
// The string instructions run with 16-bit SI, DI and CX, so offsets wrap
// inside their segments as FarAdd says.
void CopyWords(FarPointer destination, FarPointer source, uint16_t count)
{
    uint32_t to = destination.Offset;
    uint32_t from = source.Offset;
    uint32_t words = count;
    asm volatile(
        "pushw %%ds\n\tpushw %%es\n\t"
        "movw %w3, %%es\n\tmovw %w4, %%ds\n\t"
        "cld\n\trep movsw\n\t"
        "popw %%es\n\tpopw %%ds"
        : "+D"(to), "+S"(from), "+c"(words)
        : "r"(destination.Segment), "r"(source.Segment)
        : "memory");
}
// clang-format on

// clang-format off
void FillWords(FarPointer destination, uint16_t value, uint16_t count)
{
    uint32_t to = destination.Offset;
    uint32_t words = count;
    asm volatile(
        "pushw %%es\n\tmovw %w2, %%es\n\t"
        "cld\n\trep stosw\n\t"
        "popw %%es"
        : "+D"(to), "+c"(words)
        : "r"(destination.Segment), "a"(value)
        : "memory");
}
// clang-format on

// clang-format off
void CopyToFar(FarPointer destination, const void* source, uint16_t bytes)
{
    uint32_t to = destination.Offset;
    uint32_t from = NearOffset(source);
    uint32_t count = bytes;
    asm volatile(
        "pushw %%es\n\tmovw %w3, %%es\n\t"
        "cld\n\trep movsb\n\t"
        "popw %%es"
        : "+D"(to), "+S"(from), "+c"(count)
        : "r"(destination.Segment)
        : "memory");
}
// clang-format on

// clang-format off
void CopyFromFar(void* destination, FarPointer source, uint16_t bytes)
{
    uint32_t to = NearOffset(destination);
    uint32_t from = source.Offset;
    uint32_t count = bytes;
    asm volatile(
        "pushw %%ds\n\tmovw %w3, %%ds\n\t"
        "cld\n\trep movsb\n\t"
        "popw %%ds"
        : "+D"(to), "+S"(from), "+c"(count)
        : "r"(source.Segment)
        : "memory");
}
// clang-format on

// clang-format off
bool FarBytesEqual(FarPointer far, const void* near, uint16_t bytes)
{
    uint32_t at = far.Offset;
    uint32_t from = NearOffset(near);
    uint32_t count = bytes;
    bool equal = true;
    // REPE CMPSB of no bytes leaves the flags alone: the XOR sets ZF first.
    asm volatile(
        "pushw %%es\n\tmovw %w4, %%es\n\t"
        "cld\n\txorw %%ax, %%ax\n\trepe cmpsb\n\t"
        "popw %%es"
        : "+D"(at), "+S"(from), "+c"(count), "=@ccz"(equal)
        : "r"(far.Segment)
        : "ax", "memory");
    return equal;
}
// clang-format on

void DisableInterrupts()
{
    asm volatile("cli" ::: "memory");
}

void EnableInterrupts()
{
    asm volatile("sti" ::: "memory");
}

namespace {

constexpr FarPointer BiosTickCount{0x0040, 0x006C};
constexpr uint32_t MillisecondsPerTick = 55;

// For a BIOS without INT 15h AH=86h: the 18.2 Hz tick count, rounded up.
void WaitTicks(uint16_t milliseconds)
{
    uint16_t ticks = static_cast<uint16_t>((milliseconds + MillisecondsPerTick - 1) / MillisecondsPerTick);
    uint16_t start = PeekWord(BiosTickCount);
    while (static_cast<uint16_t>(PeekWord(BiosTickCount) - start) < ticks) {
    }
}

}  // namespace

void WaitMilliseconds(uint16_t milliseconds)
{
    if (milliseconds == 0) {
        return;
    }
    // INT 15h AH=86h: CX:DX microseconds.
    uint32_t microseconds = static_cast<uint32_t>(milliseconds) * 1000;
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x86);
    registers.Ecx = microseconds >> 16;
    registers.Edx = microseconds & 0xFFFF;
    CallInterrupt15(&registers);
    if ((registers.Flags & CpuFlag::Carry) != 0) {
        WaitTicks(milliseconds);
    }
}

void Beep()
{
    // The BIOS teletype sounds the speaker for character 7 and writes nothing.
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x0E, 7);
    CallInterrupt10(&registers);
}
