#include "machine/host/runtime/display_set.h"

#include <unistd.h>

#include "machine/host/capture/gif_recorder.h"
#include "machine/host/capture/screenshot.h"
#include "machine/host/pc/one_line_text.h"
#include "machine/host/terminal/terminal_display.h"
#include "machine/host/window/window_display.h"

namespace host {
namespace {

// Ctrl+F5 in a window: the picture as a PNG in `out`.
ScreenshotWriter ScreenshotsInto(const std::filesystem::path& out)
{
    return [out](const Picture& picture, uint64_t frame) { return WriteScreenshot(picture, frame, out); };
}

}  // namespace

bool DisplaySet::AnyMember(bool (Display::*asks)(uint64_t) const, uint64_t frame) const
{
    for (const auto& display : Members) {
        if (((*display).*asks)(frame)) {
            return true;
        }
    }
    return false;
}

void DisplaySet::FrameDone(const Frame& frame)
{
    for (const auto& display : Members) {
        display->FrameDone(frame);
    }
}

void DisplaySet::PollInput(std::vector<HostKey>& keys)
{
    for (const auto& display : Members) {
        display->PollInput(keys);
    }
}

bool DisplaySet::ProgramEnded(const Frame& last)
{
    bool allKept = true;
    for (const auto& display : Members) {
        allKept = display->ProgramEnded(last) && allKept;
    }
    return allKept;
}

std::optional<DisplayKind> DefaultDisplayKind(DisplayPreference preference)
{
    if (preference == DisplayPreference::TerminalFirst) {
        // A terminal that takes no escape codes gets the plain lines of a headless run.
        std::string ignored;
        return isatty(STDOUT_FILENO) && TermTakesEscapes(ignored) ? std::optional(DisplayKind::Terminal) : std::nullopt;
    }
    if (DisplayServerNamed()) {
        return DisplayKind::Window;
    }
    return isatty(STDOUT_FILENO) ? std::optional(DisplayKind::Terminal) : std::nullopt;
}

std::unique_ptr<Display> Open(DisplayKind kind, const std::filesystem::path& out, std::string& reason)
{
    if (kind == DisplayKind::Window) {
        return WindowDisplay::Open(ScreenshotsInto(out), reason);
    }
    return TerminalDisplay::Open(reason);
}

// A window that cannot open after all gives way to the terminal, if there is
// one. Null with `error` set when standard output is a terminal that cannot
// show the screen; null alone for a headless run.
std::unique_ptr<Display> OpenDefault(DisplayPreference preference, const std::filesystem::path& out,
                                     DisplayKind& opened, std::string& error)
{
    const std::optional<DisplayKind> kind = DefaultDisplayKind(preference);
    if (!kind) {
        return nullptr;
    }
    std::string reason;
    if (*kind == DisplayKind::Window) {
        opened = DisplayKind::Window;
        if (auto window = Open(DisplayKind::Window, out, reason)) {
            return window;
        }
        if (!isatty(STDOUT_FILENO)) {
            return nullptr;
        }
    }
    opened = DisplayKind::Terminal;
    auto terminal = TerminalDisplay::Open(reason);
    if (!terminal) {
        error = "this terminal cannot show the emulated PC's screen (" + reason +
                "); PC_DISPLAY=none runs the program headless";
    }
    return terminal;
}

bool OpenDisplays(std::optional<DisplayKind> kind, DisplayPreference preference, const std::filesystem::path& record,
                  const std::filesystem::path& out, DisplaySet& displays, std::string& error)
{
    // The recorder first, so it has each frame before a live display sleeps.
    if (!record.empty()) {
        std::string reason;
        auto recorder = GifRecorder::Open(record.string(), reason);
        if (!recorder) {
            error = "PC_RECORD: cannot write \"" + OneLineText(record.string()) + "\" (" + reason + ")";
            return false;
        }
        displays.Add(std::move(recorder), false);
    }
    if (kind == DisplayKind::None) {
        return true;
    }
    std::string reason;
    DisplayKind opened = kind.value_or(DisplayKind::None);
    std::unique_ptr<Display> live = kind ? Open(*kind, out, reason) : OpenDefault(preference, out, opened, error);
    if (kind && !live) {
        error = std::string("PC_DISPLAY: no ") + (*kind == DisplayKind::Window ? "window" : "terminal") + " (" +
                reason + ")";
        return false;
    }
    if (!live && !error.empty()) {
        return false;
    }
    if (live) {
        displays.Add(std::move(live), true, opened == DisplayKind::Terminal);
    }
    return true;
}

}  // namespace host
