#pragma once
// The terminal's modes while the PC shows on it: raw input (no echo, no line
// editing, no signals from Ctrl-C, so the key itself arrives), the cursor
// hidden, no automatic wrap at the right edge. Leave() puts everything back
// and moves the cursor below the last screen; it also runs at exit() and on
// every signal that would end the process and can be caught (SIGTERM,
// SIGPIPE, SIGUSR1, SIGALRM, a crash's SIGSEGV or SIGABRT, ...), after which
// the signal takes the course it had before. SIGTSTP from outside gives the
// terminal back before the process stops; SIGCONT takes it again and asks
// for the whole screen to be drawn anew.
#include <cstddef>

namespace host::TerminalMode {

// `rawInput`: standard input is the same terminal and becomes raw.
void Enter(bool rawInput);
// Where the cursor goes when the modes are left: below `rows` rows.
void SetShownRows(int rows);
// Safe to call more than once, and from a signal handler.
void Leave();
// True once after the terminal was taken again (SIGCONT): what it showed is gone.
bool TakeRedrawWanted();
// The kernel's output processing (OPOST: a line end sent as CR LF) off or
// back on, where the PC holds the modes of standard output's terminal (it is
// standard input's). The PC's own output needs none (a line end it sends
// stands at a line's start, where LF alone does the same), and without it the
// kernel passes the bytes on without looking at each; other writers get
// theirs back as soon as the PC's bytes are written.
void ProcessOutput(bool on);
// All of `text` to standard output, as far as it takes it; signal-safe.
void WriteAll(const char* text, size_t length);

}  // namespace host::TerminalMode
