#include "machine/host/terminal/terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace host::TerminalMode {
namespace {

constexpr const char* EnterSequence = "\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J\x1b[H";
constexpr int TerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// One terminal a process, reached from signal handlers: plain static data
// that the handler only reads.
struct SavedState {
    termios Modes{};
    bool RawInput = false;
    volatile sig_atomic_t Active = 0;
    char LeaveSequence[64] = {};
    size_t LeaveLength = 0;
};
SavedState Saved;

void OnTerminatingSignal(int signalNumber)
{
    Leave();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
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
        termios raw = Saved.Modes;
        cfmakeraw(&raw);
        raw.c_oflag |= OPOST | ONLCR;  // the PC's own output never uses line ends; other writers do
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    SetShownRows(0);
    Saved.Active = 1;
    WriteAll(EnterSequence, std::strlen(EnterSequence));
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        std::atexit(Leave);
        for (const int signalNumber : TerminatingSignals) {
            std::signal(signalNumber, OnTerminatingSignal);
        }
    }
}

void SetShownRows(int rows)
{
    const int length = std::snprintf(Saved.LeaveSequence, sizeof Saved.LeaveSequence,
                                     "\x1b[0m\x1b[?7h\x1b[?25h\x1b[%d;1H\r\n", rows > 0 ? rows : 1);
    Saved.LeaveLength = static_cast<size_t>(length);
}

void Leave()
{
    if (!Saved.Active) {
        return;
    }
    Saved.Active = 0;
    WriteAll(Saved.LeaveSequence, Saved.LeaveLength);
    if (Saved.RawInput) {
        tcsetattr(STDIN_FILENO, TCSANOW, &Saved.Modes);
    }
}

}  // namespace host::TerminalMode
