#pragma once
// Test builds that end a program at a chosen point, named by the first word
// of its command line, so that the DOS build's exit dump and the host's exit
// snapshot show the same moment. The hooks wrap the program's own routines
// (ld --wrap) and leave the program code as it is.

// The command line names this stop point.
bool StopPointChosen(const char* name);

// What a key press would do, for a DOSBox run without a keyboard. The host
// runs get their keys from PC_KEYS, so there these do nothing.
// A Space into the BIOS keyboard buffer (INT 16h AH=05h).
void QueueSpaceKey();
// The BIOS's Ctrl-Break: the word 0000h into the buffer, then INT 1Bh. (DOSBox
// 0.74 gives no Ctrl-Break for Ctrl+Pause from its window.)
void RaiseCtrlBreak();
// Tells a test that watches from outside that the stop point is reached: the
// file STOP.ON in the current folder (DOS).
void SignalStopReached();
