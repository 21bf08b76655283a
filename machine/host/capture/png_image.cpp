/*
 * Converts between Picture's 0xRRGGBB dots and packed red, green, blue bytes, which libpng's
 * simplified API writes and reads. Both directions go through a temporary buffer of three bytes a
 * dot.
 */
#include "machine/host/capture/png_image.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace host {

bool WritePng(const Picture& picture, const std::filesystem::path& path)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.Width) * picture.Height * 3);
    uint8_t* to = rgb.data();
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x, to += 3) {
            const uint32_t dot = picture.At(x, y);
            to[0] = static_cast<uint8_t>(dot >> 16);
            to[1] = static_cast<uint8_t>(dot >> 8);
            to[2] = static_cast<uint8_t>(dot);
        }
    }
    png_image image;
    // libpng requires the structure to be zeroed and given its version before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGB;
    // The zeros ask for no conversion to 8 bits, as the data already is, and for rows packed
    // without padding.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

std::optional<Picture> ReadPng(const std::filesystem::path& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    // Chosen before the buffer is sized: PNG_IMAGE_SIZE works from the format, and the finishing
    // read converts to it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    Picture picture;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Dots.resize(static_cast<size_t>(picture.Width) * picture.Height);
    for (size_t i = 0; i < picture.Dots.size(); ++i) {
        // Bytes 0x12, 0x34, 0x56 become the dot 0x123456.
        picture.Dots[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    }
    return picture;
}

}  // namespace host
