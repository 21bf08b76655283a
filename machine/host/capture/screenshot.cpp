/*
 * Picks an unused file name, writes the picture there as a PNG and returns the message for either
 * outcome.
 */
#include "machine/host/capture/screenshot.h"

#include <cstdio>

#include "machine/host/capture/png_image.h"
#include "machine/host/pc/one_line_text.h"

namespace host {
namespace {

std::filesystem::path FreeName(uint64_t frame, const std::filesystem::path& folder)
{
    char stem[48];
    std::snprintf(stem, sizeof stem, "screenshot-%06llu", static_cast<unsigned long long>(frame));
    std::filesystem::path path = folder / (std::string(stem) + ".png");
    // Frame 42 gives screenshot-000042.png, then screenshot-000042-2.png if that exists; the count
    // goes up until a name is free.
    for (int copy = 2; std::filesystem::exists(path); ++copy) {
        path = folder / (std::string(stem) + "-" + std::to_string(copy) + ".png");
    }
    return path;
}

}  // namespace

std::string WriteScreenshot(const Picture& picture, uint64_t frame, const std::filesystem::path& folder)
{
    const std::filesystem::path path = FreeName(frame, folder);
    // A picture without width is reported like a failed write and does not reach WritePng.
    if (picture.Width <= 0 || !WritePng(picture, path)) {
        return "screenshot: cannot write " + OneLineText(path.string());
    }
    return "screenshot: " + OneLineText(path.string());
}

}  // namespace host
