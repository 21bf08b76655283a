#pragma once
// Test builds that end a program at a chosen point, named by the first word
// of its command line, so that the DOS build's exit dump and the host's exit
// snapshot show the same moment. The hooks wrap the program's own routines
// (ld --wrap) and leave the program code as it is.

// The command line names this stop point.
bool StopPointChosen(const char* name);

// Puts a Space into the BIOS keyboard buffer (DOS: INT 16h AH=05h). The host
// runs get their keys from PC_KEYS instead, so there it does nothing.
void QueueSpaceKey();
