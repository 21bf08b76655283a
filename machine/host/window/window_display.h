#pragma once
// An SDL2 window as the PC's screen. The picture (720x400 or 640x400) is
// shown at 4:3 with sharp (nearest) dots, its height a whole multiple of 400
// where one fits, centred on black; the window can be resized, and Alt+Enter
// switches full screen. Closing the window is a Ctrl-Break.
#include <SDL.h>
#include <memory>
#include <string>
#include <vector>

#include "machine/host/pc/display.h"
#include "machine/host/pc/real_time_pacer.h"
#include "machine/host/window/window_keyboard.h"

namespace host {

// Where a picture goes in a window of the given size.
SDL_Rect PictureRectangle(int windowWidth, int windowHeight);

class WindowDisplay final : public Display {
public:
    // Null, with SDL's reason in `error`, when no display server answers.
    static std::unique_ptr<WindowDisplay> Open(std::string& error);
    ~WindowDisplay() override;

    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>& keys) override;
    bool ProgramEnded(const Frame& last) override;

private:
    WindowDisplay() = default;
    void Show(const Picture& picture);
    bool UploadChangedRows(const Picture& picture);
    void Present();

    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    Picture Uploaded;  // what the texture holds
    bool NeedsPresent = true;
    WindowKeyboard Keyboard;
    RealTimePacer Pacer;
};

}  // namespace host
