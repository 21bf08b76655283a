#include "machine/host/runtime/display_set.h"

#include <cstdlib>
#include <unistd.h>

#include "machine/host/capture/gif_recorder.h"
#include "machine/host/capture/screenshot.h"
#include "machine/host/pc/one_line_text.h"
#include "machine/host/terminal/terminal_display.h"
#include "machine/host/window/window_display.h"

namespace host {
namespace {

bool DisplayServerNamed()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

// Ctrl+F5 in a window: the picture as a PNG in `out`.
ScreenshotWriter ScreenshotsInto(const std::filesystem::path& out)
{
    return [out](const Picture& picture, uint64_t frame) { return WriteScreenshot(picture, frame, out); };
}

}  // namespace

bool DisplaySet::WantsFrame(uint64_t frame) const
{
    for (const auto& display : Members) {
        if (display->WantsFrame(frame)) {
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

std::unique_ptr<Display> OpenDefaultDisplay(const std::filesystem::path& out)
{
    std::string ignored;
    if (DisplayServerNamed()) {
        if (auto window = WindowDisplay::Open(ScreenshotsInto(out), ignored)) {
            return window;
        }
    }
    if (isatty(STDOUT_FILENO)) {
        return TerminalDisplay::Open(ignored);
    }
    return nullptr;
}

bool OpenDisplays(std::optional<DisplayKind> kind, const std::filesystem::path& record,
                  const std::filesystem::path& out, DisplaySet& displays,
                  std::string& error)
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
    std::string reason;
    std::unique_ptr<Display> live;
    if (!kind) {
        live = OpenDefaultDisplay(out);
    } else if (*kind == DisplayKind::Window) {
        live = WindowDisplay::Open(ScreenshotsInto(out), reason);
    } else if (*kind == DisplayKind::Terminal) {
        live = TerminalDisplay::Open(reason);
    } else {
        return true;
    }
    if (kind && !live) {
        error = std::string("PC_DISPLAY: no ") + (*kind == DisplayKind::Window ? "window" : "terminal") + " (" +
                reason + ")";
        return false;
    }
    if (live) {
        displays.Add(std::move(live), true);
    }
    return true;
}

}  // namespace host
