// INT 21h AX=4B00h: runs a program and waits for it. The child runs in the
// run's pseudo-terminal, of the text screen's size; what it writes goes onto the
// emulated screen through the BIOS teletype, as DOS writes a child's output,
// and the keys typed meanwhile go to it. With a live display machine time
// passes with the wall clock while it runs, so the beam, the keys and the
// display go on; headless a child takes a fixed span of machine time
// (child_waits.h), so that a scripted run comes out the same every time.
// The child's environment is the host's, with the fingerprints of the files
// read whole since the last command (files_read_whole.h).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos.h"
#include "machine/host/dos_services/dos_child_terminal.h"
#include "machine/host/dos_services/dos_services.h"
#include "machine/host/dos_services/exec_lists.h"
#include "machine/host/dos_services/files_read_whole.h"
#include "machine/host/pc/interface/child_waits.h"
#include "machine/keyboard.h"
#include "machine/vga.h"

extern char** environ;

namespace host {

std::vector<std::string> TailWords(std::string_view tail)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : tail) {
        if (static_cast<unsigned char>(c) > 32) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

}  // namespace host

namespace {

constexpr int PollMilliseconds = 10;
constexpr uint8_t TabWidth = 8;

// Extended keys (character 0) by scan code, as a terminal sends them; the
// Ctrl-Break word and the rest send nothing.
std::string_view TerminalSequenceOf(uint8_t scanCode)
{
    struct Sequence {
        uint8_t ScanCode;
        std::string_view Bytes;
    };
    static constexpr Sequence Sequences[] = {
        {0x48, "\x1b[A"}, {0x50, "\x1b[B"},  {0x4D, "\x1b[C"},  {0x4B, "\x1b[D"},  {0x47, "\x1b[H"},
        {0x4F, "\x1b[F"}, {0x49, "\x1b[5~"}, {0x51, "\x1b[6~"}, {0x52, "\x1b[2~"}, {0x53, "\x1b[3~"},
    };
    for (const Sequence& sequence : Sequences) {
        if (sequence.ScanCode == scanCode) {
            return sequence.Bytes;
        }
    }
    return {};
}

void ShowOnScreen(const std::string& shown)
{
    for (char c : shown) {
        if (c != '\t') {
            BiosTeletype(static_cast<uint8_t>(c));
            continue;
        }
        uint8_t row = 0;
        uint8_t column = 0;
        BiosGetCursorPosition(row, column);
        do {
            BiosTeletype(' ');
        } while (++column % TabWidth != 0 && column < BiosScreenColumns());
    }
}

// A running child and the master side of its terminal.
class Child {
public:
    Child(pid_t pid, int terminal) : Pid(pid), Terminal(terminal), LastPassed(std::chrono::steady_clock::now()) {}

    // The keys that came before the start reach the child first, typed ahead.
    void Start() { ForwardKeys(); }

    void RunToEnd()
    {
        bool exited = false;
        bool terminalOpen = true;
        while (terminalOpen) {
            // Once the child has ended, only what it left in the terminal is still read.
            terminalOpen = Pump(exited ? 0 : PollMilliseconds);
            PassTime();
            if (!exited) {
                exited = waitpid(Pid, nullptr, WNOHANG) == Pid;
            } else if (!DataSeen) {
                break;
            }
            // Keys that come after the child's end stay in the keyboard, and a
            // Ctrl-Break stays held, for the next command or the program.
            if (!exited) {
                ForwardKeys();
            }
        }
        if (!exited) {
            waitpid(Pid, nullptr, 0);
        }
    }

private:
    // False once the terminal has no writer left.
    bool Pump(int timeout)
    {
        pollfd poll_{Terminal, POLLIN, 0};
        DataSeen = false;
        if (poll(&poll_, 1, timeout) <= 0) {
            return true;
        }
        if ((poll_.revents & POLLIN) != 0) {
            char bytes[4096];
            ssize_t got = read(Terminal, bytes, sizeof bytes);
            if (got > 0) {
                DataSeen = true;
                std::string shown;
                Filter.Feed(std::string_view(bytes, static_cast<size_t>(got)), shown);
                ShowOnScreen(shown);
                return true;
            }
            return got < 0 && errno == EINTR;
        }
        return (poll_.revents & (POLLHUP | POLLERR)) == 0;
    }

    void PassTime()
    {
        auto now = std::chrono::steady_clock::now();
        auto passed = std::chrono::duration_cast<std::chrono::microseconds>(now - LastPassed).count();
        LastPassed = now;
        if (passed > 0) {
            host::ChildRan(static_cast<uint32_t>(std::min<long long>(passed, 0xFFFFFFFF)));
        }
    }

    void ForwardKeys()
    {
        while (BiosKeyAvailable()) {
            uint16_t key = BiosReadKey();
            auto character = static_cast<char>(key & 0xFF);
            if (character != 0) {
                Send(std::string_view(&character, 1));
            } else {
                Send(TerminalSequenceOf(static_cast<uint8_t>(key >> 8)));
            }
        }
        if (host::TakeSystemCtrlBreak()) {
            Interrupt();
        }
    }

    // What Ctrl-C on the terminal does, but at once, so that it cannot miss a
    // child that is about to end: SIGINT to the terminal's foreground group
    // when its modes make Ctrl-C a signal, else the interrupt character as input.
    void Interrupt()
    {
        termios modes{};
        if (tcgetattr(Terminal, &modes) == 0 && (modes.c_lflag & ISIG) == 0) {
            auto interrupt = static_cast<char>(modes.c_cc[VINTR]);
            Send(std::string_view(&interrupt, 1));
            return;
        }
        pid_t foreground = tcgetpgrp(Terminal);
        killpg(foreground > 0 ? foreground : Pid, SIGINT);
    }

    void Send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            ssize_t sent = write(Terminal, bytes.data(), bytes.size());
            if (sent < 0 && errno == EINTR) {
                continue;
            }
            if (sent <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
    }

    pid_t Pid;
    int Terminal;
    std::chrono::steady_clock::time_point LastPassed;
    host::ChildOutputFilter Filter;
    bool DataSeen = false;
};

// posix_spawn (a vfork, cheap beside the emulated PC's memory) in a session
// of its own, so that the terminal it opens first becomes its controlling
// terminal and Ctrl-C there interrupts it. Returns errno of the start.
int Spawn(const char* path, char* const argv[], char* const environment[], const std::string& slaveName, pid_t& pid)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, slaveName.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
    int error = posix_spawn(&pid, path, &actions, &attributes, argv, environment);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error;
}

uint8_t CheckProgram(const char* path, std::string& why)
{
    struct stat status {};
    if (path[0] == 0 || stat(path, &status) != 0) {
        why = path[0] == 0 || errno == ENOENT ? "no such file" : std::strerror(errno);
        return path[0] == 0 ? DosError::FileNotFound : host::DosErrorOfErrno(errno);
    }
    if (!S_ISREG(status.st_mode) || access(path, X_OK) != 0) {
        why = S_ISDIR(status.st_mode) ? "a folder" : !S_ISREG(status.st_mode) ? "not a file" : "not executable";
        return DosError::AccessDenied;
    }
    return DosError::None;
}

std::vector<std::string> ChildEnvironment()
{
    return host::EnvironmentWith({{host::FilesReadVariable, host::FingerprintsText(host::TakeFilesReadWhole())}});
}

}  // namespace

uint8_t DosExec(const char* path, const char* tail, uint8_t tailLength)
{
    // Taken whatever happens: they were seen before this command, not before the next.
    std::vector<std::string> environment = ChildEnvironment();
    // The path is kept whole: host paths are often longer than DOS's 79
    // characters, and a cut path would start another program or none.
    std::string why;
    uint8_t error = CheckProgram(path, why);
    if (error != DosError::None) {
        host::NoteProgramNotStarted(path, why);
        return error;
    }
    std::string tailText(tail, tailLength < LongestCommandTail ? tailLength : LongestCommandTail);
    std::vector<std::string> arguments = host::TailWords(tailText);
    arguments.insert(arguments.begin(), path);

    host::ChildTerminal& terminal = host::TheChildTerminal();
    if (!terminal.PrepareForChild()) {
        return DosError::InsufficientMemory;
    }
    host::ChildStarts();
    // A Ctrl-Break there before the command begins (held since it came with
    // no command running, or headless due at the command's first retrace)
    // interrupts it at its start: it does nothing at all, and the keys typed
    // ahead for it go too, as Ctrl-C takes a terminal's unread input with it.
    // A child that had been started could run on for a while before a signal
    // caught up with it.
    if (host::TakeSystemCtrlBreak()) {
        BiosFlushKeyboard();
        host::ChildEnded();
        return DosError::None;
    }
    pid_t pid = 0;
    int failure =
        Spawn(path, host::Pointers(arguments).data(), host::Pointers(environment).data(), terminal.SlaveName(), pid);
    if (failure == 0) {
        Child child(pid, terminal.Master());
        child.Start();
        child.RunToEnd();
    } else {
        host::NoteProgramNotStarted(path, std::strerror(failure));
    }
    host::ChildEnded();
    return failure == 0 ? DosError::None : host::DosErrorOfErrno(failure);
}
