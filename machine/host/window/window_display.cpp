#include "machine/host/window/window_display.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace host {
namespace {

bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
}

// SDL tries the drivers of the servers named (unless SDL_VIDEODRIVER says
// which), not every driver it has: a Wayland trial without Wayland prints
// errors of its own.
void NameTheDrivers()
{
    std::string drivers = Named("DISPLAY") ? "x11" : "";
    if (Named("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no
// display server answers; only X and Wayland put a window before a person.
bool ShowsAWindow(const char* driver)
{
    return driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// A GPU that draws for ordinary users. Without one, OpenGL would be Mesa's
// CPU rasteriser, and SDL's trial of it costs more than the window's surface.
bool HasRenderNode()
{
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", failed)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

// The largest 4:3 window that fits in four fifths of the desktop.
void DefaultWindowSize(int& width, int& height)
{
    SDL_DisplayMode desktop{};
    const bool known = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    const SDL_Rect fit = known ? PictureRectangle(desktop.w * 4 / 5, desktop.h * 4 / 5) : PictureRectangle(1067, 800);
    width = fit.w;
    height = fit.h;
}

void Tell(const std::string& line)
{
    std::fprintf(stderr, "pc: %s\n", line.c_str());
}

}  // namespace

bool DisplayServerNamed()
{
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

SDL_Rect PictureRectangle(int windowWidth, int windowHeight)
{
    const int height = std::min(windowHeight, windowWidth * 3 / 4);
    const int width = std::min(windowWidth, (height * 4 + 1) / 3);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

std::unique_ptr<WindowDisplay> WindowDisplay::Open(ScreenshotWriter screenshots, std::string& error)
{
    if (!DisplayServerNamed()) {
        error = "no display server: DISPLAY and WAYLAND_DISPLAY are unset";
        return nullptr;
    }
    NameTheDrivers();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals end the process as they would without a window
    if (!HasRenderNode()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!ShowsAWindow(SDL_GetCurrentVideoDriver())) {
        error = std::string("no display server answers (SDL would draw into its ") + SDL_GetCurrentVideoDriver() +
                " driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto display = std::unique_ptr<WindowDisplay>(new WindowDisplay);
    display->Screenshots = std::move(screenshots);
    int width = 0;
    int height = 0;
    DefaultWindowSize(width, height);
    display->Window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (display->Window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    return display;
}

WindowDisplay::~WindowDisplay()
{
    if (Window != nullptr) SDL_DestroyWindow(Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowDisplay::FrameDone(const Frame& frame)
{
    FrameNumber = frame.Number;
    Show(frame.Dots);
    Pacer.WaitFor(frame.Time);
}

bool WindowDisplay::ProgramEnded(const Frame& last)
{
    Show(last.Dots);
    return true;
}

// Only the dots that changed are scaled, and only the rows and columns they
// are part of are sent, in runs of touching rows.
void WindowDisplay::Show(const Picture& picture)
{
    if (picture.Width <= 0 || picture.Height <= 0) {
        return;
    }
    if (SurfaceStale || picture.Width != Shown.Width || picture.Height != Shown.Height || Area.w <= 0 || Area.h <= 0) {
        Shown = picture;
        Layout();
        return;
    }
    std::vector<SDL_Rect> sent;
    SDL_Rect run{0, 0, 0, 0};  // in the picture's rectangle; h 0: none yet
    const auto send = [&] {
        SendRows(run.y, run.y + run.h - 1, run.x, run.x + run.w - 1);
        sent.push_back({Area.x + run.x, Area.y + run.y, run.w, run.h});
    };
    for (int line = 0; line < picture.Height; ++line) {
        SDL_Rect part{};
        if (!TakeLine(line, &picture.Dots[static_cast<size_t>(line) * picture.Width], part)) {
            continue;
        }
        if (run.h > 0 && part.y > run.y + run.h) {
            send();
            run.h = 0;
        }
        if (run.h == 0) {
            run = part;
        } else {
            SDL_UnionRect(&run, &part, &run);
        }
    }
    if (run.h > 0) {
        send();
        SDL_UpdateWindowSurfaceRects(Window, sent.data(), static_cast<int>(sent.size()));
    }
}

// False when picture line `line` has not changed; else it is scaled where it
// did, and `part` is where that shows in the picture's rectangle.
bool WindowDisplay::TakeLine(int line, const uint32_t* dots, SDL_Rect& part)
{
    const int width = Shown.Width;
    uint32_t* shown = &Shown.Dots[static_cast<size_t>(line) * width];
    if (std::memcmp(dots, shown, static_cast<size_t>(width) * sizeof(uint32_t)) == 0) {
        return false;
    }
    // Eight dots at a time first: a change is often a few dots in a long line.
    constexpr int Block = 8;
    const auto sameBlock = [&](int from) {
        return std::memcmp(dots + from, shown + from, Block * sizeof(uint32_t)) == 0;
    };
    int firstDot = 0;
    while (firstDot + Block <= width && sameBlock(firstDot)) firstDot += Block;
    while (dots[firstDot] == shown[firstDot]) ++firstDot;
    int lastDot = width - 1;
    while (lastDot + 1 - Block > firstDot && sameBlock(lastDot + 1 - Block)) lastDot -= Block;
    while (dots[lastDot] == shown[lastDot]) --lastDot;
    std::copy(dots + firstDot, dots + lastDot + 1, shown + firstDot);
    if (line > 0 && std::equal(shown, shown + width, shown - width)) {
        Scaler.CopyLine(line, line - 1, firstDot, lastDot);
    } else {
        Scaler.ScaleLine(line, shown, firstDot, lastDot);
    }
    int lastRow = 0;
    int lastColumn = 0;
    Scaler.RowsOf(line, part.y, lastRow);
    Scaler.ColumnsOf(firstDot, lastDot, part.x, lastColumn);
    part.h = lastRow - part.y + 1;
    part.w = lastColumn - part.x + 1;
    return true;
}

// The whole window afresh: a new picture size, or a new window size.
void WindowDisplay::Layout()
{
    Surface = SDL_GetWindowSurface(Window);
    SurfaceStale = Surface == nullptr;
    if (SurfaceStale) {
        return;
    }
    Area = PictureRectangle(Surface->w, Surface->h);
    SDL_FillRect(Surface, nullptr, SDL_MapRGB(Surface->format, 0, 0, 0));
    if (Area.w > 0 && Area.h > 0) {
        Scaler.Resize(Shown.Width, Shown.Height, Area.w, Area.h);
        Row.resize(static_cast<size_t>(Area.w));
        for (int line = 0; line < Shown.Height; ++line) {
            Scaler.ScaleLine(line, &Shown.Dots[static_cast<size_t>(line) * Shown.Width], 0, Shown.Width - 1);
        }
        SendRows(0, Area.h - 1, 0, Area.w - 1);
    }
    SDL_UpdateWindowSurface(Window);
}

// Rectangle rows `first` to `last`, columns `left` to `right`, into the
// window's surface, in its format.
void WindowDisplay::SendRows(int first, int last, int left, int right)
{
    if (SDL_MUSTLOCK(Surface) && SDL_LockSurface(Surface) != 0) {
        return;
    }
    const int bytesPerPixel = Surface->format->BytesPerPixel;
    const bool ours = Surface->format->format == SDL_PIXELFORMAT_RGB888;
    for (int row = first; row <= last; ++row) {
        auto* target = static_cast<uint8_t*>(Surface->pixels) + static_cast<ptrdiff_t>(Area.y + row) * Surface->pitch +
                       static_cast<ptrdiff_t>(Area.x) * bytesPerPixel;
        if (ours) {
            Scaler.ComposeRow(row, reinterpret_cast<uint32_t*>(target), left, right);
            continue;
        }
        Scaler.ComposeRow(row, Row.data(), left, right);
        SDL_ConvertPixels(right - left + 1, 1, SDL_PIXELFORMAT_RGB888, &Row[static_cast<size_t>(left)], Area.w * 4,
                          Surface->format->format, target + static_cast<ptrdiff_t>(left) * bytesPerPixel,
                          Surface->pitch);
    }
    if (SDL_MUSTLOCK(Surface)) {
        SDL_UnlockSurface(Surface);
    }
}

void WindowDisplay::PollInput(std::vector<HostKey>& keys)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event, keys);
    }
    if (Paused) {
        WaitWhilePaused();
    }
    keys.insert(keys.end(), KeysOfPause.begin(), KeysOfPause.end());
    KeysOfPause.clear();
    if (SurfaceStale && Shown.Width > 0) {
        Layout();
    }
}

void WindowDisplay::Handle(const SDL_Event& event, std::vector<HostKey>& keys)
{
    switch (event.type) {
    case SDL_QUIT:
        keys.push_back(HostKey::Break());
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat != 0 && (event.key.keysym.mod & (KMOD_ALT | KMOD_CTRL)) != 0) {
            break;  // a held Alt+Enter, Alt+Pause or Ctrl+F5 acts once
        }
        switch (Keyboard.KeyDown(event.key.keysym, keys)) {
        case WindowKeyboard::Action::ToggleFullScreen: {
            const bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
        }
        case WindowKeyboard::Action::TogglePause:
            Paused = !Paused;
            break;
        case WindowKeyboard::Action::Screenshot:
            TakeScreenshot();
            break;
        case WindowKeyboard::Action::None:
            break;
        }
        break;
    case SDL_KEYUP:
        Keyboard.KeyUp(event.key.keysym, keys);
        break;
    case SDL_TEXTINPUT:
        Keyboard.TextInput(event.text.text, keys);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SurfaceStale = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && !SurfaceStale) {
            SDL_UpdateWindowSurface(Window);
        }
        break;
    default:
        break;
    }
}

// The machine stands still until Alt+Pause again or a Ctrl-Break (which
// goes to the program); keys typed meanwhile are dropped, their releases kept.
void WindowDisplay::WaitWhilePaused()
{
    Tell("paused; Alt+Pause resumes");
    std::vector<HostKey> keys;
    while (Paused) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100)) {
            Handle(event, keys);
        }
        if (SurfaceStale && Shown.Width > 0) {
            Layout();
        }
        for (const HostKey& key : keys) {
            const bool release = key.BiosKey == 0 && (key.PortCode & 0x80) != 0;
            if (key.What == HostKey::Kind::CtrlBreak || release) {
                KeysOfPause.push_back(key);
            }
            Paused = Paused && key.What != HostKey::Kind::CtrlBreak;
        }
        keys.clear();
    }
    Tell("resumed");
}

void WindowDisplay::TakeScreenshot() const
{
    Tell(Screenshots(Shown, FrameNumber));
}

}  // namespace host
