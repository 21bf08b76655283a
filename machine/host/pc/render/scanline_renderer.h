#pragma once
// Draws the picture one scanline at a time from the VGA state in force when
// the beam reaches the line, so mid-frame register and DAC changes show where
// a real card shows them.
//
// Text modes: 80 columns of 9- or 8-dot cells, glyph rows from font block 0
// of plane 2, character blink (32 frames: 16 on, 16 off) and the cursor
// (16 frames: 8 on, 8 off). Graphics: mode 13h's 320x200 chain-4 pixels,
// each one dot of the picture shown 2 dots wide, and 2 scanlines high.
//
// A picture drawn over frame after frame is drawn again only where what
// decides its dots changed, and says which blocks of each line changed
// (Picture::ChangedBlocks), so that displays need not compare the dots.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/vga/vga_state.h"

namespace host {

// The RGB of the 16 attribute colours: palette registers, colour select and DAC
// as they stand.
std::array<uint32_t, 16> TextColours(const VgaState& vga);

class ScanlineRenderer {
public:
    // Sizes the picture for the current mode: 720x400 (640x400 with 8-dot
    // cells) in text modes, 640x400 in mode 13h (320 dots a line, each
    // shown 2 wide).
    void BeginFrame(const VgaState& vga, Picture& picture);

    // Draws displayed scanline `line` (0-399). `frame` counts frames from 0
    // for the blink phases; `cursorAddress` is the cursor's cell address
    // (CRTC 0Eh/0Fh).
    void RenderLine(const VgaState& vga, int line, uint64_t frame, uint16_t cursorAddress, Picture& picture);

private:
    void RenderTextLine(const VgaState& vga, int line, uint64_t frame, uint16_t cursorAddress, Picture& picture);
    void RenderGraphicsLine(const VgaState& vga, int line, Picture& picture);
    uint32_t DrawRow(const VgaState& vga, uint32_t rowAddress, int pixels, bool sameLayout, Picture& picture,
                     int line) const;
    static uint32_t TakeLineAbove(Picture& picture, int line, bool sameLayout);
    void UpdateGraphicsColours(const VgaState& vga);

    // The 256 DAC colours as RGB, rebuilt only when the DAC or its mask change.
    std::array<DacColour, 256> CachedDac{};
    uint8_t CachedDacMask = 0;
    uint64_t GraphicsColoursNumber = 0;  // new for each rebuild; 0 before the first
    std::array<uint32_t, 256> GraphicsColours{};
    std::vector<uint32_t> Line;  // a text line drawn before its changed blocks go into the picture
};

}  // namespace host
