#pragma once
// INTRO's swing as the display benches stand it in: over a pattern of all
// 256 colours, each frame 150 stars one pixel on and a 100x80 pixel square
// drawn anew, then the whole frame rendered.
#include <cstdint>

#include "machine/host/pc/render/scanline_renderer.h"
#include "tests/machine/vga_fixture.h"

namespace host {

inline VgaState Mode13Pattern()
{
    VgaState vga = test::Mode13State();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            test::PutPixel(vga, x, y, static_cast<uint8_t>(x ^ y));
        }
    }
    return vga;
}

inline void DrawSwingStep(VgaState& vga, uint8_t step)
{
    for (int star = 0; star < 150; ++star) {
        test::PutPixel(vga, (star * 83 + step) % 320, star * 4 / 3, step);
    }
    for (int y = 50; y < 130; ++y) {
        for (int x = 108; x < 208; ++x) {
            test::PutPixel(vga, x, y, static_cast<uint8_t>(x + step));
        }
    }
}

// Every displayed line of the frame, drawn over `picture`.
inline void RenderFrame(const VgaState& vga, ScanlineRenderer& renderer, Picture& picture)
{
    renderer.BeginFrame(vga, picture);
    for (int line = 0; line < 400; ++line) {
        renderer.RenderLine(vga, line, 0, 0xFFFF, picture);
    }
}

}  // namespace host
