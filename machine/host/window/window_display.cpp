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

// Only the blocks of dots that changed (PictureChanges) are copied and scaled,
// straight into the window's surface, and only the rows and columns they are
// part of are sent, in runs of touching rows.
void WindowDisplay::Show(const Picture& picture)
{
    if (picture.Width <= 0 || picture.Height <= 0) {
        return;
    }
    Changes.Note(picture);
    Shown.RepeatsLineAbove = picture.RepeatsLineAbove;
    if (SurfaceStale || !picture.SameSize(Shown) || Area.w <= 0 || Area.h <= 0 || Changes.All()) {
        Shown.Width = picture.Width;
        Shown.Height = picture.Height;
        Shown.DotWidth = picture.DotWidth;
        Shown.Dots = picture.Dots;
        Layout();
        Changes.Shown();
        return;
    }
    TakeChangedDots(picture);
    Sent.clear();
    SDL_Rect run{0, 0, 0, 0};  // in the picture's rectangle; h 0: none yet
    const auto send = [&] { Sent.push_back({Area.x + run.x, Area.y + run.y, run.w, run.h}); };
    for (int line = 0; line < picture.Height; ++line) {
        const uint32_t blocks = Changes.Line(line);
        if (blocks == 0) {
            continue;
        }
        const SDL_Rect part = SendLine(line, blocks);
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
    Changes.Shown();
    if (run.h > 0) {
        send();
        SDL_UpdateWindowSurfaceRects(Window, Sent.data(), static_cast<int>(Sent.size()));
    }
}

// The dots of each changed block, Shown's only copy of them.
void WindowDisplay::TakeChangedDots(const Picture& picture)
{
    const int dotWidth = picture.DotWidth;
    for (int line = 0; line < picture.Height; ++line) {
        const uint32_t* dots = picture.Line(line);
        uint32_t* shown = Shown.Line(line);
        ForEachBlock(Changes.Line(line), picture.Width, [&](int first, int end) {
            std::copy(dots + first / dotWidth, dots + (end + dotWidth - 1) / dotWidth, shown + first / dotWidth);
        });
    }
}

// The pixels that changed blocks `blocks` of picture line `line` are part of,
// into the surface, a run of touching blocks at a time; where they show in
// the picture's rectangle.
SDL_Rect WindowDisplay::SendLine(int line, uint32_t blocks)
{
    int firstRow = 0;
    int lastRow = 0;
    Scaler.RowsOf(line, firstRow, lastRow);
    int leftmost = Area.w;
    int rightmost = -1;
    const int lineBlocks = (Shown.Width + ChangeBlockDots - 1) / ChangeBlockDots;
    for (int block = 0; block < lineBlocks; ++block) {
        if ((blocks >> block & 1) == 0) {
            continue;
        }
        const int firstBlock = block;
        while (block + 1 < lineBlocks && (blocks >> (block + 1) & 1) != 0) {
            ++block;
        }
        int left = 0;
        int right = 0;
        const int lastDot = std::min(Shown.Width, (block + 1) * ChangeBlockDots) - 1;
        Scaler.ColumnsOf(firstBlock * ChangeBlockDots / Shown.DotWidth, lastDot / Shown.DotWidth, left, right);
        SendRows(firstRow, lastRow, left, right);
        leftmost = std::min(leftmost, left);
        rightmost = std::max(rightmost, right);
    }
    return {leftmost, firstRow, rightmost - leftmost + 1, lastRow - firstRow + 1};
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
        Scaler.Resize(Shown.LineDots(), Shown.Height, Area.w, Area.h);
        Row.resize(static_cast<size_t>(Area.w));
        SendRows(0, Area.h - 1, 0, Area.w - 1);
    }
    SDL_UpdateWindowSurface(Window);
}

// Whether rectangle row `row` shows, from column `left` to `right`, what the
// row above it shows there: the same picture line, or a line whose dots there
// are those of the line above (mode 13h draws each of its rows twice).
bool WindowDisplay::RepeatsTheRowAbove(int row, int left, int right) const
{
    const int line = Scaler.LineOfRow(row);
    const int above = row > 0 ? Scaler.LineOfRow(row - 1) : -1;
    if (line < 0 || above < 0 || above == line) {
        return line >= 0 && above == line;
    }
    if (above == line - 1 && Shown.RepeatsTheLineAbove(line)) {
        return true;
    }
    int firstDot = 0;
    int lastDot = 0;
    Scaler.DotsOf(left, right, firstDot, lastDot);
    const uint32_t* dots = Shown.Line(line);
    const uint32_t* dotsAbove = Shown.Line(above);
    return std::equal(dots + firstDot, dots + lastDot + 1, dotsAbove + firstDot);
}

// Rectangle rows `first` to `last`, columns `left` to `right`, into the
// window's surface, in its format. Rows above are sent first, so a row that
// repeats the one above is copied from it.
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
        if (RepeatsTheRowAbove(row, left, right)) {
            std::memcpy(target + static_cast<ptrdiff_t>(left) * bytesPerPixel,
                        target - Surface->pitch + static_cast<ptrdiff_t>(left) * bytesPerPixel,
                        static_cast<size_t>(right - left + 1) * bytesPerPixel);
            continue;
        }
        if (ours) {
            Scaler.ComposeRow(row, Shown, reinterpret_cast<uint32_t*>(target), left, right);
            continue;
        }
        Scaler.ComposeRow(row, Shown, Row.data(), left, right);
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
