#pragma once
// Interrupt handlers of the emulated PC are IRET stubs in the system BIOS ROM:
// one per vector for the system's own handlers, and one per vector for the
// handlers the program installs at start. Which stub a vector points at tells
// whose handler is in force (Ctrl-Break goes to the program only through its
// own INT 1Bh handler).
#include <cstdint>

#include "machine/host/pc/memory/address_space.h"
#include "machine/pc.h"

namespace host {

inline constexpr uint8_t IretInstruction = 0xCF;

constexpr FarPointer SystemHandlerStub(uint8_t vector)
{
    return FarPointer{BiosRomSegment, static_cast<uint16_t>(0x1000 + vector * 4)};
}

constexpr FarPointer ProgramHandlerStub(uint8_t vector)
{
    return FarPointer{BiosRomSegment, static_cast<uint16_t>(0x2000 + vector * 4)};
}

}  // namespace host
