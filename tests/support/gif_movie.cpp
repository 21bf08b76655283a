/*
 * Decodes a whole GIF with giflib and paints its images in order onto one screen buffer, copying
 * the buffer after each. The loop count comes from the extension blocks stored with the first
 * image.
 */
#include "tests/support/gif_movie.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>

namespace test {

Movie Play(const std::filesystem::path& path)
{
    Movie movie;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "unreadable GIF";
        return movie;
    }
    movie.Width = gif->SWidth;
    movie.Height = gif->SHeight;
    std::vector<uint32_t> screen(static_cast<size_t>(movie.Width) * movie.Height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // An image's own colour table wins over the one the file shares.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < image.ImageDesc.Height; ++y) {
            for (int x = 0; x < image.ImageDesc.Width; ++x) {
                const GifColorType c = map->Colors[image.RasterBits[y * image.ImageDesc.Width + x]];
                // An image may cover part of the screen: at Left 2, Top 1 on a screen 10 wide, its
                // first pixel lands at 12.
                screen[static_cast<size_t>(image.ImageDesc.Top + y) * movie.Width + image.ImageDesc.Left + x] =
                    uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
            }
        }
        GraphicsControlBlock control{};
        // Without a control block for this image, the zeroed struct stays and the delay is 0.
        DGifSavedExtensionToGCB(gif, i, &control);
        movie.Frames.push_back(screen);
        movie.Delays.push_back(control.DelayTime);
    }
    const SavedImage& first = gif->SavedImages[0];
    for (int e = 0; e + 1 < first.ExtensionBlockCount; ++e) {
        if (first.ExtensionBlocks[e].ByteCount == 11 &&
            std::string(reinterpret_cast<char*>(first.ExtensionBlocks[e].Bytes), 11) == "NETSCAPE2.0") {
            const GifByteType* loop = first.ExtensionBlocks[e + 1].Bytes;
            // The count is stored low byte first: bytes 5 and 1 give 261.
            movie.Loops = loop[1] | loop[2] << 8;
        }
    }
    DGifCloseFile(gif, &error);
    return movie;
}

}  // namespace test
