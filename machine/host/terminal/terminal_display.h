#pragma once
// The terminal as the PC's screen: ANSI true colour on standard output, keys
// from a raw standard input. Text modes show cell for cell (they need a
// terminal of at least their size); mode 13h shows in half blocks scaled to
// the terminal. A terminal too small gets a one-line hint instead.
//
// The terminal is put back (modes, colours, cursor) on every way out: the end
// of the program, exit(), and the usual terminating signals. The last screen
// stays on it, with the shell's prompt below.
#include <memory>
#include <string>
#include <termios.h>

#include "machine/host/pc/display.h"
#include "machine/host/pc/real_time_pacer.h"
#include "machine/host/terminal/terminal_canvas.h"
#include "machine/host/terminal/terminal_input.h"

namespace host {

struct TerminalSize {
    int Columns = 0;
    int Rows = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

class TerminalDisplay final : public Display {
public:
    // Null, with the reason in `error`, when standard output is no terminal.
    static std::unique_ptr<TerminalDisplay> Open(std::string& error);
    ~TerminalDisplay() override;

    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>& keys) override;
    bool ProgramEnded(const Frame& last) override;

private:
    TerminalDisplay() = default;
    void Draw(const Frame& frame);
    void ShowHint(const std::string& hint);
    void Restore();

    RealTimePacer Pacer;
    TerminalInput Input;
    TerminalSize ShownOn;   // the terminal's size when Shown was drawn
    TerminalCanvas Shown;   // what the terminal shows now (empty: unknown)
    std::string ShownHint;  // or the hint it shows instead
    std::string Output;
    bool InputIsTerminal = false;
    bool Restored = false;
};

}  // namespace host
