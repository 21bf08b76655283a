#pragma once
// Decodes a crunched screen from an untrusted file onto an 80x50 screen.
#include <cstdint>
#include <span>

#include "tools/crunch_screen.h"

namespace crunch {

// Like the program's decoder, on cells of zero bytes, but every write off the
// 80x50 screen is dropped and only the first 65535 bytes (the most a 16-bit
// length can name) are read.
Screen DecodeStream(std::span<const uint8_t> stream);

}  // namespace crunch
