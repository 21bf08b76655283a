/*
 * Encodes full-screen dot arrays as GIF frames that hold just the smallest rectangle covering the
 * changes. Open comes first and writes the header and loop extension. WriteFrame then finds the
 * rectangle against Previous, writes the delay before the image it applies to, and keeps the dots
 * for the next comparison. A failed frame sets Failed, which stops further frames and makes Close
 * return false.
 */
#include "machine/host/capture/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

namespace host {
namespace {

// 6 x 7 x 6 levels of red, green and blue: 252 colours for frames with more
// than 256 (text modes can show 16 colours on every scanline).
uint8_t CubeIndex(uint32_t rgb)
{
    // Each channel is scaled to its number of levels, rounding down: 0xFFFFFF gives levels 5, 6
    // and 5, so index (5 * 7 + 6) * 6 + 5 = 251.
    const uint32_t red = ((rgb >> 16) & 0xFF) * 6 / 256;
    const uint32_t green = ((rgb >> 8) & 0xFF) * 7 / 256;
    const uint32_t blue = (rgb & 0xFF) * 6 / 256;
    return static_cast<uint8_t>((red * 7 + green) * 6 + blue);
}

// Undoes CubeIndex's packing and spreads the levels over 0 to 255: index 251 gives back 5, 6 and
// 5, so full white.
GifColorType CubeColour(int index)
{
    const int blue = index % 6;
    const int green = index / 6 % 7;
    const int red = index / 42;
    return {static_cast<GifByteType>(red * 255 / 5), static_cast<GifByteType>(green * 255 / 6),
            static_cast<GifByteType>(blue * 255 / 5)};
}

GifColorType GifColour(uint32_t rgb)
{
    return {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8), static_cast<GifByteType>(rgb)};
}

}  // namespace

GifWriter::~GifWriter()
{
    Close();
}

bool GifWriter::Open(const std::string& path, int width, int height, std::string& error)
{
    // Made as other files are (0666 less the umask), not giflib's owner-only.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    int code = 0;
    // Once this succeeds giflib owns the descriptor; it is closed by hand only when the call
    // fails.
    File = EGifOpenFileHandle(descriptor, &code);
    if (File == nullptr) {
        close(descriptor);
        error = GifErrorString(code);
        return false;
    }
    Width = width;
    Height = height;
    EGifSetGifVersion(File, true);
    if (EGifPutScreenDesc(File, width, height, 8, 0, nullptr) == GIF_ERROR || !WriteLoopExtension()) {
        // Read before Close, which gives up File.
        error = GifErrorString(File->Error);
        Close();
        return false;
    }
    return true;
}

bool GifWriter::WriteLoopExtension()
{
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The last two bytes are the repeat count, low byte first; zero repeats without end.
    static const GifByteType loopForever[] = {1, 0, 0};
    return EGifPutExtensionLeader(File, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(File, sizeof application, application) != GIF_ERROR &&
           EGifPutExtensionBlock(File, sizeof loopForever, loopForever) != GIF_ERROR &&
           EGifPutExtensionTrailer(File) != GIF_ERROR;
}

GifWriter::Rectangle GifWriter::ChangedRectangle(const std::vector<uint32_t>& dots) const
{
    if (Previous.empty()) {
        return {0, 0, Width, Height};
    }
    int left = Width, right = -1, top = Height, bottom = -1;
    for (int y = 0; y < Height; ++y) {
        const uint32_t* now = dots.data() + static_cast<size_t>(y) * Width;
        const uint32_t* before = Previous.data() + static_cast<size_t>(y) * Width;
        if (std::equal(now, now + Width, before)) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        // The row is known to differ, so both scans stop inside it without a bounds test.
        int x = 0;
        while (now[x] == before[x]) ++x;
        left = std::min(left, x);
        x = Width - 1;
        while (now[x] == before[x]) --x;
        right = std::max(right, x);
    }
    if (bottom < 0) {
        return {0, 0, 1, 1};  // nothing changed: one dot carries the delay
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

bool GifWriter::WriteDelay(int delayCentiseconds)
{
    GraphicsControlBlock control{};
    // The earlier picture must stay on screen, since the next image covers only its changed
    // rectangle.
    control.DisposalMode = DISPOSE_DO_NOT;
    // The format stores the delay in 16 bits.
    control.DelayTime = std::clamp(delayCentiseconds, 1, 0xFFFF);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    return EGifPutExtension(File, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_ERROR;
}

bool GifWriter::WriteImage(const std::vector<uint32_t>& dots, const Rectangle& area)
{
    std::unordered_map<uint32_t, uint8_t> indexOf;
    std::vector<GifColorType> colours;
    // Stops after the row that passes 256 colours. Indices cast past 255 wrap, but then the map
    // goes unused because the cube takes over.
    for (int y = area.Top; y < area.Top + area.Height && colours.size() <= 256; ++y) {
        for (int x = area.Left; x < area.Left + area.Width; ++x) {
            const uint32_t rgb = dots[static_cast<size_t>(y) * Width + x];
            if (indexOf.try_emplace(rgb, static_cast<uint8_t>(colours.size())).second) {
                colours.push_back(GifColour(rgb));
            }
        }
    }
    const bool quantised = colours.size() > 256;
    if (quantised) {
        colours.clear();
        for (int index = 0; index < 6 * 7 * 6; ++index) {
            colours.push_back(CubeColour(index));
        }
    }
    // giflib wants a power of two, so spare entries are filled with black: four of them after the
    // cube's 252.
    colours.resize(256, GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    bool ok =
        map != nullptr && EGifPutImageDesc(File, area.Left, area.Top, area.Width, area.Height, false, map) != GIF_ERROR;
    // giflib made its own copy for the image descriptor, so this one can go.
    GifFreeMapObject(map);
    std::vector<GifPixelType> line(static_cast<size_t>(area.Width));
    for (int y = area.Top; ok && y < area.Top + area.Height; ++y) {
        for (int x = 0; x < area.Width; ++x) {
            const uint32_t rgb = dots[static_cast<size_t>(y) * Width + area.Left + x];
            line[x] = quantised ? CubeIndex(rgb) : indexOf[rgb];
        }
        ok = EGifPutLine(File, line.data(), area.Width) != GIF_ERROR;
    }
    return ok;
}

bool GifWriter::WriteFrame(const std::vector<uint32_t>& dots, int delayCentiseconds)
{
    if (File == nullptr || Failed) {
        return false;
    }
    const Rectangle area = ChangedRectangle(dots);
    Failed = !WriteDelay(delayCentiseconds) || !WriteImage(dots, area);
    // Kept in exact colours even when the file got quantised ones, so an unchanged dot does not
    // count as changed.
    Previous = dots;
    return !Failed;
}

bool GifWriter::Close()
{
    // The destructor comes here too after an explicit Close; a second call just repeats the
    // result.
    if (File == nullptr) {
        return !Failed;
    }
    int code = 0;
    if (EGifCloseFile(File, &code) == GIF_ERROR) {
        Failed = true;
    }
    File = nullptr;
    return !Failed;
}

}  // namespace host
