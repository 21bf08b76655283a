#pragma once
// The text console: modes, attribute, cursor, text output with wrap and scroll,
// the keyboard, Ctrl-Break, delay and exit. Written once, on the BIOS and the
// text memory, so the same code serves the host and the DOS build.
#include <cstdint>

#include "machine/short_string.h"

// The start-up rule: a video mode other than 0-3 and 7 becomes mode 3; the
// normal attribute is the one under the cursor without blink. The runtime calls
// this once before the program's main sequence.
void ConsoleStart();

// Mode value: low byte 0-3 or 7 selects that mode, any other mode 3; 0x100
// added loads the 8x8 font (80x50). Clears, homes the cursor, current
// attribute := normal attribute.
void SetTextMode(uint16_t modeValue);
// The BIOS mode, plus 0x100 when the screen has more than 25 rows.
uint16_t CurrentModeValue();

// Bits 4-7 set: blink on and foreground colour AND 15; else blink off and
// foreground colour. The background stays.
void SetTextColour(uint8_t colour);
void ClearScreen();
// Columns and rows from 1; ignored outside the screen.
void MoveCursor(uint8_t column, uint8_t row);

// At the cursor in the current attribute: wrap, scroll, and the codes
// 7 (beep), 8 (left, not past column 1), 10 (down) and 13 (column 1).
// Each call ends with the Ctrl-Break check.
void WriteText(const char* text, uint16_t length);
void WriteText(const char* text);
template <uint8_t Capacity>
void WriteText(const ShortString<Capacity>& text)
{
    WriteText(text.Text, text.Length);
}
// The text and a line end as one write: the Ctrl-Break check comes after the
// line end, so a break never cuts a line.
void WriteLine(const char* text, uint16_t length);
void WriteLine(const char* text);
template <uint8_t Capacity>
void WriteLine(const ShortString<Capacity>& text)
{
    WriteLine(text.Text, text.Length);
}
// 13, 10.
void WriteLineEnd();

bool KeyAvailable();
// Waits for a key and returns its character; a key without one returns 0, and
// its scan code at the next call. Ends with the Ctrl-Break check.
uint8_t ReadKey();

// If Ctrl-Break was pressed: empties the keyboard buffer, writes "^C" and a
// line end, and exits with code 255.
void CheckCtrlBreak();

void Delay(uint16_t milliseconds);
// Ends the program; screen and mode stay as they are.
[[noreturn]] void Exit(uint8_t code);

// Port 0x60: the last byte from the keyboard controller (scan code set 1).
uint8_t ReadKeyboardPort();
