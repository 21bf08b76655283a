#pragma once
// The pseudo-terminal that every child of the run gets, made once: making
// one costs more than a small child's whole run.
#include <termios.h>

#include <string>

namespace host {

class ChildTerminal {
public:
    ChildTerminal() = default;
    ~ChildTerminal();
    ChildTerminal(const ChildTerminal&) = delete;
    ChildTerminal& operator=(const ChildTerminal&) = delete;

    // Made on the first call. Gives the terminal the modes it was made with
    // and the text screen's size, and drops what the last child left unread,
    // so each child starts on a fresh terminal. False when no terminal can be made.
    bool PrepareForChild();

    int Master() const { return master_; }
    // The child opens this itself, so that it becomes its controlling terminal.
    const std::string& SlaveName() const { return slaveName_; }

private:
    bool Open();

    int master_ = -1;
    std::string slaveName_;
    termios fresh_{};
};

// The run's one terminal for children.
ChildTerminal& TheChildTerminal();

}  // namespace host
