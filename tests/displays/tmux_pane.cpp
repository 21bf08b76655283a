/*
 * Drives a private tmux server through its command-line client. Each operation builds a line of
 * tmux arguments, and Run gives it to a shell, with the server's socket, and returns what the
 * client prints. The socket must exist before the first Run, so the constructor waits for it. The
 * pane's state lives in the server and is asked for anew on each call.
 */
#include "tests/displays/tmux_pane.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace test {
namespace {

// Makes the text one word for the shell. A quote inside closes the quoting, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

constexpr const char* Tmux = "/usr/bin/tmux";

}  // namespace

// In the foreground (-D) the server stays the test's child. A client that
// came before its socket would start a server of its own, a daemon.
TmuxPane::TmuxPane(int columns, int rows, const std::string& command)
    : Socket(MakeScratchFolder("tmux") / "server"), Server({Tmux, "-S", Socket.string(), "-D", "-f", "/dev/null"})
{
    if (!WaitUntil([this] { return std::filesystem::is_socket(Socket); }, std::chrono::seconds(30))) {
        // The object still exists after this failure, but has no session.
        ADD_FAILURE() << "tmux made no server socket " << Socket;
        return;
    }
    // Quoted once, the command passes the client's shell as a single argument; the pane's shell is
    // the one that parses it.
    Run("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " + Quoted(command));
}

// The server's hangup may be caught or ignored by a program gone wrong:
// each pane's process group (the pane's shell leads it) is killed first.
TmuxPane::~TmuxPane()
{
    std::istringstream panes(Run("list-panes -a -F '#{pane_pid}'"));
    for (pid_t shell = 0; panes >> shell;) {
        // kill(-1) would signal every process the test may signal, and kill(0) the test's own
        // group.
        if (shell > 1) {
            kill(-shell, SIGKILL);
        }
    }
    Run("kill-server");
    std::filesystem::remove_all(Socket.parent_path());
}

// The arguments go in unquoted, so that one string can hold several; callers quote what must stay
// whole. Errors and the exit status are dropped: a failed command gives whatever it printed,
// mostly an empty string.
std::string TmuxPane::Run(const std::string& arguments) const
{
    const std::string line = std::string(Tmux) + " -S " + Quoted(Socket.string()) + " " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[4096];
        for (size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, count);
        }
        pclose(pipe);
    }
    return output;
}

namespace {

std::vector<std::string> TrimmedRows(const std::string& captured)
{
    std::vector<std::string> rows;
    std::istringstream text(captured);
    for (std::string row; std::getline(text, row);) {
        // In a row of blanks nothing is found, and npos + 1 wraps to 0: the row becomes empty.
        rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    }
    return rows;
}

}  // namespace

std::vector<std::string> TmuxPane::Rows() const
{
    return TrimmedRows(Run("capture-pane -p"));
}

std::vector<std::string> TmuxPane::History() const
{
    return TrimmedRows(Run("capture-pane -p -S -"));
}

// Searches the capture as one string with newlines between rows, so a text broken over two rows is
// not found.
bool TmuxPane::Shows(const std::string& text) const
{
    return Run("capture-pane -p").find(text) != std::string::npos;
}

void TmuxPane::SendKeys(const std::vector<std::string>& keys) const
{
    for (const std::string& key : keys) {
        Run("send-keys " + Quoted(key));
        // Keeps the keys apart in time: an Escape directly before another key looks like Alt with
        // that key to a terminal program.
        usleep(30'000);
    }
}

void TmuxPane::Resize(int columns, int rows) const
{
    Run("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxPane::Reset() const
{
    Run("send-keys -R");
}

std::string TmuxPane::Format(const std::string& format) const
{
    std::string value = Run("display -p " + Quoted(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// Reads the kernel's list of children of the shell's main thread, whose id equals the process id.
// If the file is missing or empty, the child stays 0.
int TmuxPane::ChildProcessId() const
{
    const std::string shell = Format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int child = 0;
    children >> child;
    return child;
}

}  // namespace test
