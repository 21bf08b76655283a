#pragma once
// What the host-side DOS services need of the emulated PC beyond the program
// interface: machine time around a child process, and the system's Ctrl-Break.
#include <cstdint>

namespace host {

// A child process starts, has run this much longer on the wall clock, and
// has ended. With a live display machine time follows the wall clock while it
// runs; headless it takes a fixed span of retraces whatever the wall clock
// says, so that scripted keys land the same way every time (Machine::CommandStarts).
void ChildStarts();
void ChildRan(uint32_t microseconds);
void ChildEnded();

// True once after a Ctrl-Break arrived while the system's INT 1Bh vector was in
// force (between the two SwapVectors calls around a child process).
bool TakeSystemCtrlBreak();

}  // namespace host
