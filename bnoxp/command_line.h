#pragma once
// The command line: parameters split out of the DOS command tail, the
// switches, and the help screen.
#include <cstdint>

#include "machine/dos.h"

using CommandTail = ShortString<LongestCommandTail>;

// The next parameter from `position` on: a maximal run of characters above
// code 32. False when only separators are left.
bool NextParameter(const CommandTail& tail, uint8_t& position, CommandTail& parameter);

// Applies each switch in order and writes every parameter back on a line of
// its own; "?" shows the help screen and ends the program with exit code 1.
void ReadParameters(const CommandTail& tail);

void ShowHelp();
