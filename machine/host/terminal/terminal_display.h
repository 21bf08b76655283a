#pragma once
// The terminal as the PC's screen: ANSI colours on standard output (true
// colour, 256 or 16, as the terminal announces), keys from a raw standard
// input. Text modes show cell for cell, with the terminal's own cursor where
// the VGA shows its cursor and it can be seen. A terminal with fewer rows
// than the screen shows the rows that hold the cursor, marked as a part, the
// first row saying for a few seconds which size shows the whole screen. Mode
// 13h shows in half blocks scaled to the terminal. A terminal too small for
// either gets a one-line hint instead.
//
// Only changed cells are sent, and a frame is skipped while the terminal has
// not yet taken all of an earlier one (TerminalOutput), so a slow link shows
// fewer frames rather than older ones.
//
// The rows that scroll off a text screen go into the terminal's scrollback
// as they scroll (scrollback.h); while a hint shows instead of the screen
// they wait for it to show again.
//
// The terminal is put back (modes, colours, cursor) on every way out: the end
// of the program, exit(), and the usual terminating signals. The rows of the
// last screen down to the last one used stay on it, with the shell's prompt
// below, whatever the terminal's size: cut to its width, and those above the
// rows it shows in its scrollback.
#include <memory>
#include <string>
#include <vector>

#include "machine/host/pc/render/display.h"
#include "machine/host/pc/time/real_time_pacer.h"
#include "machine/host/terminal/half_block_canvas.h"
#include "machine/host/terminal/terminal_canvas.h"
#include "machine/host/terminal/terminal_input.h"
#include "machine/host/terminal/terminal_output.h"

namespace host {

struct TerminalSize {
    int Columns = 0;
    int Rows = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Where the terminal's own cursor is, relative to the shown canvas.
struct TerminalCursor {
    int Column = 0;
    int Row = 0;
    bool Shown = false;
    friend bool operator==(const TerminalCursor&, const TerminalCursor&) = default;
};

// False, with the reason in `why`, where TERM is unset, empty or "dumb": such a
// terminal shows each byte it gets, so no colour or cursor move can reach it.
bool TermTakesEscapes(std::string& why);

class TerminalDisplay final : public Display {
public:
    // Null, with the reason in `error`, when standard output is no terminal
    // or a terminal that takes no escape codes.
    static std::unique_ptr<TerminalDisplay> Open(std::string& error);
    ~TerminalDisplay() override;

    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>& keys) override;
    bool ProgramEnded(const Frame& last) override;

private:
    TerminalDisplay() = default;
    // `final`: the last screen, drawn whatever the link, without marks.
    void Draw(const Frame& frame, bool final);
    // Sends what turns the terminal's picture into `canvas` (taken).
    void Show(TerminalCanvas& canvas, const TerminalCursor& cursor);
    // Whether the hint that names the size for the whole of a cut screen shows
    // now: for its first seconds, once for each size of screen.
    bool WholeScreenHintShows(TerminalSize screen, Ticks now);
    // The last screen's rows above those the terminal shows go into its scrollback too.
    void KeepRowsAbove(const TextScreen& text, int top);
    void PushRowsAbove(TerminalSize terminal);
    void ShowHint(const std::string& hint);
    void Restore();

    RealTimePacer Pacer;
    TerminalInput Input;
    TerminalOutput Out;
    ColourDepth Depth = ColourDepth::TrueColour;
    HalfBlockCanvas HalfBlocks;  // mode 13h's picture, kept between frames
    TerminalSize ShownOn;        // the terminal's size when Shown was drawn
    TerminalCanvas Shown;        // what the terminal shows now (empty: unknown)
    TerminalCursor Cursor;       // the cursor as the terminal shows it
    std::string ShownHint;       // or the hint it shows instead
    TerminalSize HintedScreen;   // the screen's size the whole-screen hint was last for
    Ticks HintEnds = 0;
    std::string Output;
    bool InputIsTerminal = false;
    bool Restored = false;
    // Rows that scrolled off the screen and are not yet above it in the terminal.
    std::vector<ScreenRow> Leaving;
};

}  // namespace host
