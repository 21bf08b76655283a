// INT 21h AX=4B00h: runs a program and waits for it. The child runs in a
// pseudo-terminal of the text screen's size; what it writes goes onto the
// emulated screen through the BIOS teletype, as DOS writes a child's output,
// and the keys typed meanwhile go to it. Machine time passes with the wall
// clock while it runs, so the beam, the scripted keys and the display go on.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/host/dos_services.h"
#include "machine/host/runtime.h"
#include "machine/keyboard.h"
#include "machine/vga.h"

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

constexpr uint8_t LongestTail = 126;
constexpr int PollMilliseconds = 10;
constexpr uint8_t TabWidth = 8;

uint8_t DosErrorOf(int error)
{
    switch (error) {
    case ENOENT:
        return DosError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return DosError::PathNotFound;
    case ENOMEM:
        return DosError::InsufficientMemory;
    default:
        return DosError::AccessDenied;
    }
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
    Child(pid_t pid, int terminal) : pid_(pid), terminal_(terminal), last_(std::chrono::steady_clock::now()) {}

    void RunToEnd()
    {
        bool exited = false;
        bool terminalOpen = true;
        while (terminalOpen) {
            // Once the child has ended, only what it left in the terminal is still read.
            terminalOpen = Pump(exited ? 0 : PollMilliseconds);
            PassTime();
            ForwardKeys();
            if (!exited) {
                exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
            } else if (!dataSeen_) {
                break;
            }
        }
        if (!exited) {
            waitpid(pid_, nullptr, 0);
        }
        close(terminal_);
    }

private:
    // False once the terminal has no writer left.
    bool Pump(int timeout)
    {
        pollfd poll_{terminal_, POLLIN, 0};
        dataSeen_ = false;
        if (poll(&poll_, 1, timeout) <= 0) {
            return true;
        }
        if ((poll_.revents & POLLIN) != 0) {
            char bytes[4096];
            ssize_t got = read(terminal_, bytes, sizeof bytes);
            if (got > 0) {
                dataSeen_ = true;
                std::string shown;
                filter_.Feed(std::string_view(bytes, static_cast<size_t>(got)), shown);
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
        auto passed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
        last_ = now;
        if (passed > 0) {
            host::PassMachineTime(static_cast<uint32_t>(std::min<long long>(passed, 0xFFFFFFFF)));
        }
    }

    void ForwardKeys()
    {
        while (BiosKeyAvailable()) {
            auto character = static_cast<char>(BiosReadKey() & 0xFF);
            if (character != 0) {  // extended keys and the Ctrl-Break word have none
                Send(character);
            }
        }
        if (host::TakeSystemCtrlBreak()) {
            termios settings{};
            Send(tcgetattr(terminal_, &settings) == 0 ? static_cast<char>(settings.c_cc[VINTR]) : '\x03');
        }
    }

    void Send(char character)
    {
        while (write(terminal_, &character, 1) < 0 && errno == EINTR) {
        }
    }

    pid_t pid_;
    int terminal_;
    std::chrono::steady_clock::time_point last_;
    host::ChildOutputFilter filter_;
    bool dataSeen_ = false;
};

// Keys not yet read stay unseen, as type-ahead does on DOS: no echo.
void TurnOffEcho(int terminal)
{
    termios settings{};
    if (tcgetattr(terminal, &settings) == 0) {
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(terminal, TCSANOW, &settings);
    }
}

uint8_t CheckProgram(const char* path)
{
    struct stat status{};
    if (path[0] == 0 || stat(path, &status) != 0) {
        return path[0] == 0 ? DosError::FileNotFound : DosErrorOf(errno);
    }
    if (!S_ISREG(status.st_mode) || access(path, X_OK) != 0) {
        return DosError::AccessDenied;
    }
    return DosError::None;
}

}  // namespace

uint8_t DosExec(const char* path, const char* tail, uint8_t tailLength)
{
    // The path is kept whole: host paths are often longer than DOS's 79
    // characters, and a cut path would start another program or none.
    uint8_t error = CheckProgram(path);
    if (error != DosError::None) {
        return error;
    }
    std::string tailText(tail, tailLength < LongestTail ? tailLength : LongestTail);
    std::vector<std::string> words = host::TailWords(tailText);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path));
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // The child reports a failed execv through this pipe; a successful one closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return DosError::InsufficientMemory;
    }
    winsize size{BiosScreenRows(), BiosScreenColumns(), 0, 0};
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid == 0) {
        execv(path, argv.data());
        int failure = errno;
        (void)!write(report[1], &failure, sizeof failure);
        _exit(127);
    }
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return DosError::InsufficientMemory;
    }
    int failure = 0;
    ssize_t got = read(report[0], &failure, sizeof failure);
    close(report[0]);
    if (got == sizeof failure) {
        waitpid(pid, nullptr, 0);
        close(terminal);
        return DosErrorOf(failure);
    }
    TurnOffEcho(terminal);
    Child(pid, terminal).RunToEnd();
    return DosError::None;
}
