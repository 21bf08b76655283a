#pragma once
// An SDL2 window as the PC's screen, titled with the program's name. The
// picture (720x400 or 640x400) fills the largest 4:3 rectangle that fits,
// centred on black, scaled with sharp dots (SharpScaler) into the window's own
// surface, and only the dots that changed are scaled and sent. The window can
// be resized; Alt+Enter switches full screen, Alt+Pause pauses and resumes,
// Ctrl+F5 writes the picture as a PNG; closing the window is a Ctrl-Break.
#include <SDL.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/host/pc/render/display.h"
#include "machine/host/pc/render/picture_changes.h"
#include "machine/host/pc/time/real_time_pacer.h"
#include "machine/host/window/sharp_scaler.h"
#include "machine/host/window/window_keyboard.h"

namespace host {

// DISPLAY or WAYLAND_DISPLAY names a display server a window could open on.
bool DisplayServerNamed();

// Where a picture goes in a window of the given size: the tallest 4:3
// rectangle that fits, centred.
SDL_Rect PictureRectangle(int windowWidth, int windowHeight);

// Keeps Ctrl+F5's picture of frame `frame`; the line to tell the user.
using ScreenshotWriter = std::function<std::string(const Picture& picture, uint64_t frame)>;

class WindowDisplay final : public Display {
public:
    // Null, with one line in `error`, when no window can open on a display
    // server (X or Wayland).
    static std::unique_ptr<WindowDisplay> Open(ScreenshotWriter screenshots, std::string& error);
    ~WindowDisplay() override;

    bool ReadsText(uint64_t) const override { return false; }  // dots alone
    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>& keys) override;
    bool ProgramEnded(const Frame& last) override;

private:
    WindowDisplay() = default;
    void Show(const Picture& picture);
    void TakeChangedDots(const Picture& picture);
    SDL_Rect SendLine(int line, uint32_t blocks);
    void Layout();
    bool RepeatsTheRowAbove(int row, int left, int right) const;
    void SendRows(int first, int last, int left, int right);
    void Handle(const SDL_Event& event, std::vector<HostKey>& keys);
    void WaitWhilePaused();
    void TakeScreenshot() const;

    SDL_Window* Window = nullptr;
    SDL_Surface* Surface = nullptr;  // the window's, valid until it is resized
    bool SurfaceStale = true;
    SDL_Rect Area{};  // the picture's rectangle in the surface
    SharpScaler Scaler;
    Picture Shown;  // the picture the surface holds (its dots)
    PictureChanges Changes;
    std::vector<uint32_t> Row;  // one rectangle row before it goes to a surface of another format
    std::vector<SDL_Rect> Sent;
    ScreenshotWriter Screenshots;
    uint64_t FrameNumber = 0;
    bool Paused = false;
    std::vector<HostKey> KeysOfPause;  // a Ctrl-Break that ended a pause
    WindowKeyboard Keyboard;
    RealTimePacer Pacer;
};

}  // namespace host
