#pragma once
// What the host-side DOS services need of the emulated PC beyond the program interface.
#include <cstdint>

namespace host {

// Lets machine time pass while the program waits on something outside it (a
// child process): the beam runs, frames complete, scripted keys arrive and the
// display is served.
void PassMachineTime(uint32_t microseconds);

// True once after a Ctrl-Break arrived while the system's INT 1Bh vector was in
// force (between the two SwapVectors calls around a child process).
bool TakeSystemCtrlBreak();

}  // namespace host
