#pragma once
// An animated GIF file through giflib: a looping GIF89a of a fixed size whose
// frames are written as the part that changed since the previous frame, each
// with a local colour table (quantised to a colour cube beyond 256 colours).
#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

namespace host {

class GifWriter {
public:
    GifWriter() = default;
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    ~GifWriter();

    // False, with the reason in `error`, when the file cannot be made.
    bool Open(const std::string& path, int width, int height, std::string& error);
    // `dots`: width x height 0xRRGGBB, shown for `delayCentiseconds`.
    bool WriteFrame(const std::vector<uint32_t>& dots, int delayCentiseconds);
    // Completes the file; false if anything failed since Open.
    bool Close();

private:
    struct Rectangle {
        int Left, Top, Width, Height;
    };
    Rectangle ChangedRectangle(const std::vector<uint32_t>& dots) const;
    bool WriteLoopExtension();
    bool WriteDelay(int delayCentiseconds);
    bool WriteImage(const std::vector<uint32_t>& dots, const Rectangle& area);

    GifFileType* File = nullptr;
    int Width = 0;
    int Height = 0;
    bool Failed = false;
    std::vector<uint32_t> Previous;  // the screen after the last frame; empty before the first
};

}  // namespace host
