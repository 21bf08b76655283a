/*
 * Keeps output in one buffer and writes it through a second, non-blocking descriptor of the
 * terminal. Send() appends and calls Idle(), which runs SendPending() between the two
 * ProcessOutput() calls; Sent marks how far the writes got, and the buffer is emptied only once it
 * reaches the end.
 */
#include "machine/host/terminal/terminal_output.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "machine/host/terminal/terminal_mode.h"

namespace host {

TerminalOutput::TerminalOutput()
{
    if (const char* name = ttyname(STDOUT_FILENO)) {
        Descriptor = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
}

TerminalOutput::~TerminalOutput()
{
    if (Descriptor >= 0) {
        close(Descriptor);
    }
}

bool TerminalOutput::Idle()
{
    if (Sent < Pending.size()) {
        TerminalMode::ProcessOutput(false);
        SendPending();
        TerminalMode::ProcessOutput(true);
    }
    if (Sent < Pending.size()) {
        return false;
    }
    Pending.clear();
    Sent = 0;
    return true;
}

void TerminalOutput::SendPending()
{
    while (Sent < Pending.size()) {
        // WriteAll() blocks and reports no count, so the whole buffer counts as sent afterwards.
        if (Descriptor < 0) {
            TerminalMode::WriteAll(Pending.data() + Sent, Pending.size() - Sent);
            break;
        }
        const ssize_t written = write(Descriptor, Pending.data() + Sent, Pending.size() - Sent);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Must not be a `break`: that would count the unsent rest as sent and cut an escape
            // sequence in two.
            return;
        }
        if (written <= 0) {
            break;  // the terminal is gone: nothing more can reach it
        }
        Sent += static_cast<size_t>(written);
    }
    Sent = Pending.size();
}

void TerminalOutput::Send(const std::string& text)
{
    Pending += text;
    Idle();
}

void TerminalOutput::Finish()
{
    TerminalMode::WriteAll(Pending.data() + Sent, Pending.size() - Sent);
    Pending.clear();
    Sent = 0;
}

}  // namespace host
