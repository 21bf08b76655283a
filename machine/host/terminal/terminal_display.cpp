#include "machine/host/terminal/terminal_display.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "machine/host/terminal/half_block_canvas.h"
#include "machine/host/terminal/scrollback.h"
#include "machine/host/terminal/terminal_mode.h"
#include "machine/host/terminal/text_mode_canvas.h"
#include "machine/host/terminal/text_view.h"

namespace host {
namespace {

// Below this the half-block picture says too little to be worth drawing.
constexpr int SmallestPictureColumns = 40;
constexpr int SmallestPictureRows = 15;
// Fewer rows of a text screen than this show too little of it to follow.
constexpr int SmallestTextRows = 10;
// Long enough to be read, short enough not to hide a row for long.
constexpr Ticks WholeScreenHintTicks = 3 * TicksPerSecond;

TerminalSize SizeOfTerminal()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {80, 24};
    }
    return {size.ws_col, size.ws_row};
}

// Kept short, and cut to the terminal's width: it must not wrap.
std::string TooSmallHint(TerminalSize terminal, int columns, int rows)
{
    const std::string hint = "Terminal too small: " + std::to_string(columns) + "x" + std::to_string(rows) +
                             " needed, " + std::to_string(terminal.Columns) + "x" + std::to_string(terminal.Rows) +
                             " here";
    return hint.substr(0, static_cast<size_t>(terminal.Columns));
}

uint64_t MillisecondsNow()
{
    return MonotonicClock().NowNanoseconds() / 1'000'000;
}

// What the terminal shows of a text frame: the rows its size allows, the
// cursor among them, and how many of them the program has used.
struct ShownText {
    TerminalCanvas Cells;
    TerminalCursor Cursor;
    int RowsInUse = 0;
    int Top = 0;  // the screen row shown first
};

// The VGA draws its cursor in its cell's foreground colour: over a cell of
// one colour (a blank, a full block) it cannot be seen, so neither is the
// terminal's, whose own colour would show where the screen shows nothing.
bool CursorCanBeSeen(const TextScreen& text)
{
    const ScreenCursor& cursor = text.Cursor;
    return cursor.Shown && cursor.Column >= 0 && cursor.Column < text.Columns && cursor.Row >= 0 &&
           cursor.Row < text.Rows && cursor.Colour != text.At(cursor.Column, cursor.Row).Background;
}

ShownText ShownTextOf(const TextScreen& text, const TerminalCanvas& screen, TerminalSize terminal, bool marked)
{
    const ScreenCursor& cursor = text.Cursor;
    TextView view = TextViewOf(screen, cursor.Row, terminal.Columns, terminal.Rows, marked);
    const int row = cursor.Row - view.Top;
    const int rows = view.Cells.Rows;
    const bool inView = row >= 0 && row < rows && cursor.Column < view.Cells.Columns;
    return {std::move(view.Cells),
            {cursor.Column, row, inView && CursorCanBeSeen(text)},
            std::clamp(text.RowsInUse - view.Top, 0, rows),
            view.Top};
}

void AppendCursor(const TerminalCursor& before, const TerminalCursor& after, bool moved, std::string& out)
{
    if (after.Shown && (moved || after != before)) {
        AppendMoveTo(after.Column, after.Row, out);
    }
    if (after.Shown != before.Shown) {
        out += after.Shown ? "\x1b[?25h" : "\x1b[?25l";
    }
}

}  // namespace

bool TermTakesEscapes(std::string& why)
{
    const char* term = std::getenv("TERM");
    if (term && *term && std::string_view(term) != "dumb") {
        return true;
    }
    why = std::string(term && *term ? "TERM=dumb" : "TERM is unset") + ": it takes no colours or cursor moves";
    return false;
}

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(std::string& error)
{
    if (!isatty(STDOUT_FILENO)) {
        error = "standard output is not a terminal";
        return nullptr;
    }
    if (!TermTakesEscapes(error)) {
        return nullptr;
    }
    auto display = std::unique_ptr<TerminalDisplay>(new TerminalDisplay);
    display->Depth = ColourDepthOf(std::getenv("COLORTERM"), std::getenv("TERM"));
    display->InputIsTerminal = isatty(STDIN_FILENO) != 0;
    TerminalMode::Enter(display->InputIsTerminal);
    return display;
}

TerminalDisplay::~TerminalDisplay()
{
    Restore();
}

void TerminalDisplay::FrameDone(const Frame& frame)
{
    Draw(frame, false);
    Pacer.WaitFor(frame.Time);
}

void TerminalDisplay::Draw(const Frame& frame, bool final)
{
    HalfBlocks.Note(frame.Dots);
    Leaving.insert(Leaving.end(), frame.Text.ScrolledOff.begin(), frame.Text.ScrolledOff.end());
    const TerminalSize terminal = SizeOfTerminal();
    if (TerminalMode::TakeRedrawWanted() || terminal != ShownOn) {
        // A resized terminal may have moved or cleared what it showed; one
        // taken back after a stop was cleared, its cursor hidden.
        ShownOn = terminal;
        Shown = {};
        Cursor = {};
        ShownHint.clear();
    }
    if (!final && !Out.Idle()) {
        return;  // the next frame that goes out brings the terminal up to date
    }
    ShownText shown;
    if (!frame.Text.IsText()) {
        if (terminal.Columns < SmallestPictureColumns || terminal.Rows < SmallestPictureRows) {
            ShowHint(TooSmallHint(terminal, SmallestPictureColumns, SmallestPictureRows));
            return;
        }
        shown.Cells = HalfBlocks.Update(frame.Dots, terminal.Columns, terminal.Rows);
        shown.RowsInUse = shown.Cells.Rows;
    } else {
        const TerminalCanvas screen = TextModeCanvas(frame.Text);
        const int rowsNeeded = std::min(screen.Rows, SmallestTextRows);
        // The last screen stays whatever the size: what a program said at its end is not lost.
        if (!final && (screen.Columns > terminal.Columns || rowsNeeded > terminal.Rows)) {
            ShowHint(TooSmallHint(terminal, screen.Columns, rowsNeeded));
            return;
        }
        shown = ShownTextOf(frame.Text, screen, terminal, !final);
        if (final) {
            KeepRowsAbove(frame.Text, shown.Top);
        } else if (shown.Cells.Rows < screen.Rows && WholeScreenHintShows({screen.Columns, screen.Rows}, frame.Time)) {
            PutWholeScreenHint(shown.Cells, screen.Columns, screen.Rows);
        }
    }
    PushRowsAbove(terminal);
    Show(shown.Cells, shown.Cursor);
    TerminalMode::SetShownRows(shown.RowsInUse);
}

bool TerminalDisplay::WholeScreenHintShows(TerminalSize screen, Ticks now)
{
    if (screen != HintedScreen) {
        HintedScreen = screen;
        HintEnds = now + WholeScreenHintTicks;
    }
    return now < HintEnds;
}

void TerminalDisplay::KeepRowsAbove(const TextScreen& text, int top)
{
    for (int row = 0; row < top; ++row) {
        Leaving.push_back({std::vector<ScreenCell>(text.Row(row), text.Row(row) + text.Columns)});
    }
}

void TerminalDisplay::PushRowsAbove(TerminalSize terminal)
{
    if (Leaving.empty()) {
        return;
    }
    Output.clear();
    AppendRowsPushedAbove(Leaving, terminal.Columns, terminal.Rows, Depth, Shown, Output);
    Out.Send(Output);
    Leaving.clear();
    Cursor.Column = -1;  // the terminal's cursor was moved: it goes back where it shows
}

void TerminalDisplay::Show(TerminalCanvas& canvas, const TerminalCursor& cursor)
{
    ReduceColours(canvas, Depth);
    ShownHint.clear();
    Output.clear();
    AppendCanvasUpdate(Shown, canvas, Depth, Output);
    AppendCursor(Cursor, cursor, !Output.empty(), Output);
    if (!Output.empty()) {
        Out.Send(Output);
    }
    Shown = std::move(canvas);
    Cursor = cursor;
}

void TerminalDisplay::ShowHint(const std::string& hint)
{
    if (hint == ShownHint) {
        return;
    }
    ShownHint = hint;
    Shown = {};
    Cursor = {};
    Out.Send("\x1b[0m\x1b[?25l\x1b[2J\x1b[H" + hint);
    TerminalMode::SetShownRows(1);
}

void TerminalDisplay::PollInput(std::vector<HostKey>& keys)
{
    const uint64_t now = MillisecondsNow();
    if (InputIsTerminal) {
        pollfd waiting{STDIN_FILENO, POLLIN, 0};
        char bytes[256];
        while (poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN) != 0) {
            const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
            if (count <= 0) {
                break;
            }
            Input.Feed(std::string_view(bytes, static_cast<size_t>(count)), now, keys);
        }
    }
    Input.Flush(now, keys);
}

bool TerminalDisplay::ProgramEnded(const Frame& last)
{
    Draw(last, true);
    Out.Finish();
    Restore();
    return true;
}

void TerminalDisplay::Restore()
{
    if (!Restored) {
        Restored = true;
        TerminalMode::Leave();
    }
}

}  // namespace host
