#pragma once
// The BIOS keyboard (INT 16h), the keyboard controller's data port and the
// Ctrl-Break note of the program's INT 1Bh handler.
#include <cstdint>

inline constexpr uint16_t KeyboardDataPort = 0x60;

// INT 16h AH=01h: a key is waiting; nothing is taken.
bool BiosKeyAvailable();
// INT 16h AH=00h: waits for a key; scan code in the high byte, character in the low.
uint16_t BiosReadKey();
// Empties the BIOS keyboard buffer without waiting.
void BiosFlushKeyboard();
// True once after a Ctrl-Break reached the program's own INT 1Bh handler; clears the note.
bool TakeCtrlBreak();
