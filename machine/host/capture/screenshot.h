#pragma once
// Ctrl+F5's picture: the beam's frame as the snapshots keep it, under a name
// of its own so that it never replaces a frame snapshot or an earlier shot.
#include <cstdint>
#include <filesystem>
#include <string>

#include "machine/host/pc/render/picture.h"

namespace host {

// screenshot-NNNNNN.png in `folder` (NNNNNN the frame), -2, -3... added
// while that name is taken. The line to tell the user, either way.
std::string WriteScreenshot(const Picture& picture, uint64_t frame, const std::filesystem::path& folder);

}  // namespace host
