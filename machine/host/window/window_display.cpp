#include "machine/host/window/window_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

constexpr const char* Title = "Emulated PC";

// Where no display server answers, SDL falls back on a driver whose window
// nobody sees; only a user who names such a driver (SDL_VIDEODRIVER) wants it.
bool UnseenWindowDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return unseen && std::getenv("SDL_VIDEODRIVER") == nullptr;
}

// Twice the picture's height where the desktop has room for it.
void DefaultWindowSize(int& width, int& height)
{
    SDL_DisplayMode desktop{};
    const bool known = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    height = known && desktop.h >= DisplayedLines * 2 + 100 ? DisplayedLines * 2 : DisplayedLines;
    width = height * 4 / 3;
}

// Whether an OpenGL renderer draws through one of Mesa's CPU rasterisers (a
// machine without a GPU, a remote X display): they cost several times what
// SDL's own software renderer does for this one scaled picture.
bool DrawsOnTheCpu(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GlRenderer = 0x1F01;
    const auto* name = getString != nullptr ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    return name != nullptr &&
           (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr);
}

// SDL's choice (or SDL_RENDER_DRIVER's), unless that draws on the CPU anyway.
SDL_Renderer* CreateRenderer(SDL_Window* window)
{
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && DrawsOnTheCpu(renderer)) {
        SDL_DestroyRenderer(renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

}  // namespace

SDL_Rect PictureRectangle(int windowWidth, int windowHeight)
{
    // The tallest height whose 4:3 width (rounded down) fits.
    int height = std::min(windowHeight, (windowWidth * 3 + 2) / 4);
    if (height >= DisplayedLines) {
        height -= height % DisplayedLines;
    }
    const int width = height * 4 / 3;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

std::unique_ptr<WindowDisplay> WindowDisplay::Open(std::string& error)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals end the process as they would without a window
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (UnseenWindowDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display server answers at DISPLAY or WAYLAND_DISPLAY";
        return nullptr;
    }
    auto display = std::unique_ptr<WindowDisplay>(new WindowDisplay);
    int width = 0;
    int height = 0;
    DefaultWindowSize(width, height);
    display->Window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (display->Window != nullptr) {
        display->Renderer = CreateRenderer(display->Window);
    }
    if (display->Renderer == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    return display;
}

WindowDisplay::~WindowDisplay()
{
    if (Texture != nullptr) SDL_DestroyTexture(Texture);
    if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
    if (Window != nullptr) SDL_DestroyWindow(Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowDisplay::FrameDone(const Frame& frame)
{
    Show(frame.Dots);
    Pacer.WaitFor(frame.Time);
}

bool WindowDisplay::ProgramEnded(const Frame& last)
{
    Show(last.Dots);
    return true;
}

void WindowDisplay::Show(const Picture& picture)
{
    if (picture.Width <= 0 || picture.Height <= 0) {
        return;
    }
    if (UploadChangedRows(picture)) {
        NeedsPresent = true;
    }
    if (NeedsPresent) {
        Present();
    }
}

// Only the rows that changed go to the texture: most frames change a few or none.
bool WindowDisplay::UploadChangedRows(const Picture& picture)
{
    if (Texture == nullptr || Uploaded.Width != picture.Width || Uploaded.Height != picture.Height) {
        if (Texture != nullptr) SDL_DestroyTexture(Texture);
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, picture.Width,
                                    picture.Height);
        Uploaded = picture;
        const int pitch = picture.Width * 4;
        return Texture != nullptr && SDL_UpdateTexture(Texture, nullptr, picture.Dots.data(), pitch) == 0;
    }
    const size_t rowBytes = static_cast<size_t>(picture.Width) * 4;
    int first = picture.Height;
    int last = -1;
    for (int y = 0; y < picture.Height; ++y) {
        const size_t offset = static_cast<size_t>(y) * picture.Width;
        if (std::memcmp(&picture.Dots[offset], &Uploaded.Dots[offset], rowBytes) != 0) {
            first = std::min(first, y);
            last = y;
        }
    }
    if (last < 0) {
        return false;
    }
    const size_t from = static_cast<size_t>(first) * picture.Width;
    const size_t to = static_cast<size_t>(last + 1) * picture.Width;
    std::copy(picture.Dots.begin() + static_cast<ptrdiff_t>(from), picture.Dots.begin() + static_cast<ptrdiff_t>(to),
              Uploaded.Dots.begin() + static_cast<ptrdiff_t>(from));
    const SDL_Rect rows{0, first, picture.Width, last - first + 1};
    return SDL_UpdateTexture(Texture, &rows, &picture.Dots[from], static_cast<int>(rowBytes)) == 0;
}

void WindowDisplay::Present()
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(Renderer, &width, &height);
    const SDL_Rect target = PictureRectangle(width, height);
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    SDL_RenderCopy(Renderer, Texture, nullptr, &target);
    SDL_RenderPresent(Renderer);
    NeedsPresent = false;
}

void WindowDisplay::PollInput(std::vector<HostKey>& keys)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            keys.push_back(HostKey::Break());
            break;
        case SDL_KEYDOWN:
            if (Keyboard.KeyDown(event.key.keysym, keys) == WindowKeyboard::Action::ToggleFullScreen &&
                event.key.repeat == 0) {
                const bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        case SDL_KEYUP:
            Keyboard.KeyUp(event.key.keysym, keys);
            break;
        case SDL_TEXTINPUT:
            Keyboard.TextInput(event.text.text, keys);
            break;
        case SDL_WINDOWEVENT:
            NeedsPresent = true;
            break;
        default:
            break;
        }
    }
    if (NeedsPresent && Texture != nullptr) {
        Present();
    }
}

}  // namespace host
