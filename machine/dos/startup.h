#pragma once
// What the entry code (entry.asm) found or set up before the C++ runtime ran.
#include <cstdint>

extern "C" {
// Segment of the program segment prefix: DS at entry.
extern uint16_t ProgramSegmentPrefix;
// Called by the entry code once the segments, stack, .bss and static
// constructors are ready.
[[noreturn]] void DosRuntimeMain();
}
