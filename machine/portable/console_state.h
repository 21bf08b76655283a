#pragma once
// The console's program-wide state, shared by its files.
#include <cstdint>

struct ConsoleState {
    uint8_t CurrentAttribute;
    uint8_t NormalAttribute;
    uint8_t PendingScanCode;  // the second half of a key without a character
};

extern ConsoleState Console;

// The text memory segment of the mode in force.
uint16_t TextSegment();

// Text at the cursor with wrap and scroll, and no Ctrl-Break check: the
// checked writes and the break's own "^C" are made of it.
void WriteToScreen(const char* text, uint16_t length);
