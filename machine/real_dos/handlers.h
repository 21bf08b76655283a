#pragma once
// The program's own interrupt handlers (handlers.asm), installed by the
// runtime over the system's after it saved the system's vectors.
#include <cstdint>

extern "C" {
// Set to 1 by the INT 1Bh handler; taken by TakeCtrlBreak.
extern volatile uint8_t CtrlBreakNoted;

void CtrlBreakHandler();      // INT 1Bh: notes the break
void CtrlCHandler();          // INT 23h: DOS's Ctrl-C check goes on as if nothing happened
void CriticalErrorHandler();  // INT 24h: the failing DOS call fails
void DivideErrorHandler();    // INT 00h: ends the program through DivideError()

// Called by the INT 00h handler on the program's own stack and segments.
[[noreturn]] void DivideError();
}
