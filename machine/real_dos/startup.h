#pragma once
// What the entry code (entry.asm) found or set up before the C++ runtime ran.
#include <cstdint>

extern "C" {
// Segment of the program segment prefix: DS at entry.
extern uint16_t ProgramSegmentPrefix;
// Segment of the far data (.far_bss) that follows the program's own segment
// in an .EXE; zeroed like .bss.
extern uint16_t ProgramFarDataSegment;
// Called by the entry code once the segments, stack, .bss and static
// constructors are ready.
[[noreturn]] void DosRuntimeMain();
}
