#include "machine/host/terminal/terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace host::TerminalMode {
namespace {

constexpr const char* EnterSequence = "\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J\x1b[H";
// Every signal whose usual course ends the process and that can be caught;
// the real-time signals end it too and are added when the hooks go in.
constexpr int TerminatingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTRAP,   SIGUSR1, SIGUSR2,
                                      SIGPIPE,   SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                                      SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
// A crash. A handler that was there before ours (a sanitizer's report) runs
// after ours; the faults of the running code (all but SIGABRT) come from the
// processor and come again by themselves when our handler returns.
constexpr int CrashSignals[] = {SIGABRT, SIGILL, SIGBUS, SIGFPE, SIGSEGV};
constexpr int LargestSignal = 64;

// One terminal a process, reached from signal handlers: plain static data,
// every byte a handler writes made before the signal can come.
struct SavedState {
    termios Modes{};
    termios RawModes{};
    termios UnprocessedOutputModes{};  // RawModes without OPOST
    bool RawInput = false;
    bool OutputOnInput = false;  // standard output is the terminal whose modes the PC holds
    volatile sig_atomic_t Active = 0;
    volatile sig_atomic_t RedrawWanted = 0;
    // Two, so that a handler never reads one half made: the other is made, then chosen.
    char LeaveSequences[2][64] = {};
    size_t LeaveLengths[2] = {};
    volatile sig_atomic_t LeaveChosen = 0;
    struct sigaction Before[LargestSignal + 1] = {};
};
SavedState Saved;

// Only what is async-signal-safe: write() and tcsetattr().
void PutModesBack()
{
    const int chosen = Saved.LeaveChosen;
    WriteAll(Saved.LeaveSequences[chosen], Saved.LeaveLengths[chosen]);
    if (Saved.RawInput) {
        tcsetattr(STDIN_FILENO, TCSANOW, &Saved.Modes);
    }
}

void TakeModes()
{
    if (Saved.RawInput) {
        tcsetattr(STDIN_FILENO, TCSANOW, &Saved.RawModes);
    }
    WriteAll(EnterSequence, std::strlen(EnterSequence));
}

bool SameTerminal(int a, int b)
{
    struct stat first {};
    struct stat second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && S_ISCHR(first.st_mode) && first.st_rdev == second.st_rdev;
}

bool IsFault(int signalNumber)
{
    for (const int crash : CrashSignals) {
        if (crash == signalNumber) {
            return signalNumber != SIGABRT;
        }
    }
    return false;
}

void OnTerminatingSignal(int signalNumber, siginfo_t* info, void*)
{
    Leave();
    sigaction(signalNumber, &Saved.Before[signalNumber], nullptr);
    // Sent or raised (kill, abort()): raised again, it arrives once the handler
    // returns, under the action from before.
    if (!IsFault(signalNumber) || info->si_code <= 0) {
        raise(signalNumber);
    }
}

// Ctrl-Z from outside (the terminal's own is a key here): the terminal is the
// shell's while the process is stopped.
void OnStopRequest(int, siginfo_t*, void*)
{
    const int savedErrno = errno;
    if (Saved.Active) {
        PutModesBack();
    }
    struct sigaction ours {};
    sigaction(SIGTSTP, &Saved.Before[SIGTSTP], &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here; SIGCONT goes on from here
    sigaction(SIGTSTP, &ours, nullptr);
    errno = savedErrno;
}

void OnContinue(int, siginfo_t*, void*)
{
    const int savedErrno = errno;
    if (Saved.Active) {
        TakeModes();
        Saved.RedrawWanted = 1;
    }
    errno = savedErrno;
}

bool IsDefault(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// Our handler for the signal where the signal has its default action, or,
// `overHandler`, unless it is ignored. Ignored when the process began (nohup,
// a shell without job control), a signal stays ignored.
void Hook(int signalNumber, void (*handler)(int, siginfo_t*, void*), bool overHandler)
{
    struct sigaction& before = Saved.Before[signalNumber];
    if (sigaction(signalNumber, nullptr, &before) != 0) {
        return;
    }
    const bool ignored = (before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN;
    if (ignored || !(IsDefault(before) || overHandler)) {
        return;
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    action.sa_sigaction = handler;
    sigaction(signalNumber, &action, nullptr);
}

void HookSignals()
{
    for (const int signalNumber : TerminatingSignals) {
        Hook(signalNumber, OnTerminatingSignal, false);
    }
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX && signalNumber <= LargestSignal; ++signalNumber) {
        Hook(signalNumber, OnTerminatingSignal, false);
    }
    for (const int signalNumber : CrashSignals) {
        Hook(signalNumber, OnTerminatingSignal, true);
    }
    Hook(SIGTSTP, OnStopRequest, false);
    Hook(SIGCONT, OnContinue, false);
}

}  // namespace

void WriteAll(const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void Enter(bool rawInput)
{
    Saved.RawInput = rawInput && tcgetattr(STDIN_FILENO, &Saved.Modes) == 0;
    if (Saved.RawInput) {
        Saved.RawModes = Saved.Modes;
        cfmakeraw(&Saved.RawModes);
        Saved.RawModes.c_oflag |= OPOST | ONLCR;  // the PC's own output never needs CR LF; other writers do
        Saved.UnprocessedOutputModes = Saved.RawModes;
        Saved.UnprocessedOutputModes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    }
    Saved.OutputOnInput = Saved.RawInput && SameTerminal(STDIN_FILENO, STDOUT_FILENO);
    SetShownRows(0);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        std::atexit(Leave);
        HookSignals();
    }
    TakeModes();
    Saved.Active = 1;
}

void ProcessOutput(bool on)
{
    if (Saved.Active && Saved.OutputOnInput) {
        tcsetattr(STDIN_FILENO, TCSANOW, on ? &Saved.RawModes : &Saved.UnprocessedOutputModes);
    }
}

void SetShownRows(int rows)
{
    const int next = 1 - Saved.LeaveChosen;
    const int length = std::snprintf(Saved.LeaveSequences[next], sizeof Saved.LeaveSequences[next],
                                     "\x1b[0m\x1b[?7h\x1b[?25h\x1b[%d;1H\r\n", rows > 0 ? rows : 1);
    Saved.LeaveLengths[next] = static_cast<size_t>(length);
    Saved.LeaveChosen = next;
}

void Leave()
{
    if (!Saved.Active) {
        return;
    }
    Saved.Active = 0;
    PutModesBack();
}

bool TakeRedrawWanted()
{
    if (!Saved.RedrawWanted) {
        return false;
    }
    Saved.RedrawWanted = 0;
    return true;
}

}  // namespace host::TerminalMode
