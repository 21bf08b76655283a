#pragma once
// Pictures as PNG files: snapshots are written with it, tests read them back.
#include <filesystem>
#include <optional>

#include "machine/host/pc/render/picture.h"

namespace host {

// Writes an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const Picture& picture, const std::filesystem::path& path);

// Reads any PNG libpng understands, converted to RGB; nothing when the file
// is missing or not a PNG.
std::optional<Picture> ReadPng(const std::filesystem::path& path);

}  // namespace host
