#pragma once
// A terminal for tests: a tmux server of the test's own with one pane of a
// given size running a shell command, and what a person would see and type.
// The server is the test's child, so it dies with the test's process; the
// panes' processes are killed when the pane goes.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace test {

class TmuxPane {
public:
    TmuxPane(int columns, int rows, const std::string& command);
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // The rows as shown, trailing blanks trimmed.
    std::vector<std::string> Rows() const;
    // The rows the pane has scrolled off into its history, oldest first,
    // then those it shows, as Rows() gives them.
    std::vector<std::string> History() const;
    bool Shows(const std::string& text) const;
    // tmux key names: "h", "Up", "Escape", "C-c".
    void SendKeys(const std::vector<std::string>& keys) const;
    void Resize(int columns, int rows) const;
    // Clears the pane as a terminal reset does: what shows after it was drawn anew.
    void Reset() const;
    // A tmux format of the pane, e.g. "#{cursor_flag}".
    std::string Format(const std::string& format) const;
    // The process the pane's shell started (its first child), 0 if none.
    int ChildProcessId() const;
    // Any tmux command on the pane's server, e.g. "capture-pane -p -e".
    std::string Run(const std::string& arguments) const;

private:
    std::filesystem::path Socket;  // in a scratch folder of its own
    ChildProcess Server;
};

}  // namespace test
