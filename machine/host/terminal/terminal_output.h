#pragma once
// Output to the terminal that never holds up the machine. The terminal is
// opened a second time, non-blocking (its other users keep their blocking
// standard output): a frame goes out as far as the terminal takes it now, the
// rest at the next frames, and no new frame starts until it has all gone. A
// slow link thus gets fewer frames, never a queue of old ones. The bytes go
// with the kernel's output processing off (TerminalMode::ProcessOutput).
#include <string>

namespace host {

class TerminalOutput {
public:
    TerminalOutput();
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    // Sends what is still pending as far as the terminal takes it; true
    // when nothing is left, so a new frame may go.
    bool Idle();
    // Appends `text` behind anything pending and sends as much as goes.
    void Send(const std::string& text);
    // Sends everything pending, waiting as long as the terminal needs.
    void Finish();

private:
    // Writes what is pending as far as the terminal takes it now.
    void SendPending();

    int Descriptor = -1;  // the terminal, non-blocking; -1: standard output, blocking
    std::string Pending;
    size_t Sent = 0;  // bytes of Pending already written
};

}  // namespace host
