#pragma once
// What must hold for any bytes that crunch reads: decoding them as a stream
// stays on the screen, and reading them as ANSI art gives a screen that
// encodes to a stream showing the same picture. Aborts when it does not.
#include <cstddef>
#include <cstdint>

namespace crunch {

void CheckUntrustedInput(const uint8_t* data, size_t size);

}  // namespace crunch
