#pragma once
// One displayed frame as the beam drew it: 720x400 in text modes, 640x400 in
// mode 13h, 0xRRGGBB per dot.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/host/pc/render/text_line_key.h"

namespace host {

inline constexpr int DisplayedLines = 400;  // every mode of this PC shows 400 scanlines

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Dots;  // row-major
    // What decided the dots of each text line when the renderer drew it, kept
    // with them, so that a line whose key has not changed is not drawn again.
    std::vector<TextLineKey> LineKeys{};

    uint32_t At(int x, int y) const { return Dots[static_cast<size_t>(y) * Width + x]; }
};

// 6-bit DAC intensity to 8 bits, the way a VGA's analogue output scales it.
constexpr uint8_t DacTo8Bit(uint8_t value)
{
    return static_cast<uint8_t>((value & 63) * 255 / 63);
}

}  // namespace host
