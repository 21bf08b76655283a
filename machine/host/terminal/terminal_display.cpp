#include "machine/host/terminal/terminal_display.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "machine/host/terminal/half_block_canvas.h"
#include "machine/host/terminal/terminal_mode.h"
#include "machine/host/pc/text_geometry.h"
#include "machine/host/terminal/text_mode_canvas.h"

namespace host {
namespace {

// Below this the half-block picture says too little to be worth drawing.
constexpr int SmallestPictureColumns = 40;
constexpr int SmallestPictureRows = 15;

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

}  // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::Open(std::string& error)
{
    if (!isatty(STDOUT_FILENO)) {
        error = "standard output is not a terminal";
        return nullptr;
    }
    auto display = std::unique_ptr<TerminalDisplay>(new TerminalDisplay);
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
    Draw(frame);
    Pacer.WaitFor(frame.Time);
}

void TerminalDisplay::Draw(const Frame& frame)
{
    const TerminalSize terminal = SizeOfTerminal();
    if (TerminalMode::TakeRedrawWanted() || terminal != ShownOn) {
        // A resized terminal may have moved or cleared what it showed; one
        // taken back after a stop was cleared.
        ShownOn = terminal;
        Shown = {};
        ShownHint.clear();
    }
    TerminalCanvas canvas;
    if (IsGraphicsMode(frame.Vga)) {
        if (terminal.Columns < SmallestPictureColumns || terminal.Rows < SmallestPictureRows) {
            ShowHint(TooSmallHint(terminal, SmallestPictureColumns, SmallestPictureRows));
            return;
        }
        canvas = HalfBlockCanvas(frame.Dots, terminal.Columns, terminal.Rows);
    } else {
        canvas = TextModeCanvas(frame.Vga, frame.Dots);
        if (canvas.Columns > terminal.Columns || canvas.Rows > terminal.Rows) {
            ShowHint(TooSmallHint(terminal, canvas.Columns, canvas.Rows));
            return;
        }
    }
    ShownHint.clear();
    Output.clear();
    AppendCanvasUpdate(Shown, canvas, Output);
    if (!Output.empty()) {
        TerminalMode::WriteAll(Output.data(), Output.size());
    }
    if (canvas.Rows != Shown.Rows) {
        TerminalMode::SetShownRows(canvas.Rows);
    }
    Shown = std::move(canvas);
}

void TerminalDisplay::ShowHint(const std::string& hint)
{
    if (hint == ShownHint) {
        return;
    }
    ShownHint = hint;
    Shown = {};
    const std::string text = "\x1b[0m\x1b[2J\x1b[H" + hint;
    TerminalMode::WriteAll(text.data(), text.size());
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
    Draw(last);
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
