#pragma once
// The VGA adapter's memory and registers: what the port and memory devices
// change and what the scanline renderer reads.
//
// Video memory is four 64 KiB planes. How CPU addresses reach them:
// - text modes (odd/even: sequencer 4 bit 2 clear, graphics 6 = 0Eh, window
//   B8000h): an even address A goes to plane 0, an odd one to plane 1, both at
//   plane offset A & ~1. So cell i is character plane0[2i], attribute plane1[2i].
// - font access (sequencer 4 = 07h, map mask 04h, graphics 6 = 00h, window
//   A0000h-BFFFFh): address A goes to the planes of the map mask at offset A.
//   Glyph c of font block 0 is plane2[32c .. 32c+31], top row first, bit 7 left.
// - mode 13h (chain-4: sequencer 4 bit 3, window A0000h, 64 KiB): address A
//   goes to plane A & 3 at offset A & ~3; the CRTC's doubleword mode reads it
//   back in that order, so pixel (x, y) is A = 320y + x.
#include <array>
#include <cstdint>

#include "machine/vga.h"

namespace host {

// The planes of text memory: a cell's character, its attribute, and the
// character generator's glyphs (font block 0), GlyphSlotBytes a character.
namespace TextPlane {
inline constexpr int Characters = 0;
inline constexpr int Attributes = 1;
inline constexpr int Font = 2;
}  // namespace TextPlane
inline constexpr int GlyphSlotBytes = 32;

// The plane offset of the character (plane 0) and attribute (plane 1) of the
// cell at `cellAddress` under odd/even addressing.
inline uint16_t CellPlaneOffset(uint16_t cellAddress)
{
    return static_cast<uint16_t>(cellAddress * 2);
}

struct VgaState {
    std::array<std::array<uint8_t, 65536>, 4> Planes{};
    std::array<uint8_t, 5> Sequencer{};
    std::array<uint8_t, 9> Graphics{};
    std::array<uint8_t, 25> Crtc{};
    std::array<uint8_t, 21> Attribute{};
    uint8_t MiscOutput = 0;
    uint8_t DacMask = 0xFF;
    std::array<DacColour, 256> Dac{};  // 6-bit components, as the DAC holds them

    // Writes into each plane, in all and in 64-byte blocks, so that the
    // renderer can tell the lines whose memory nothing has written since it
    // drew them. A write that leaves a block as it was need not count.
    static constexpr int WriteBlockShift = 6;
    static constexpr uint32_t WriteBlockBytes = 1u << WriteBlockShift;
    std::array<uint64_t, 4> PlaneWrites{};
    std::array<std::array<uint64_t, (65536 >> WriteBlockShift)>, 4> BlockWrites{};
    // The same summed over the planes: one look for a chain-4 block.
    std::array<uint64_t, (65536 >> WriteBlockShift)> AnyPlaneBlockWrites{};

    void NoteWrite(int plane, uint32_t offset)
    {
        ++PlaneWrites[plane];
        ++BlockWrites[plane][(offset & 0xFFFF) >> WriteBlockShift];
        ++AnyPlaneBlockWrites[(offset & 0xFFFF) >> WriteBlockShift];
    }
    void NoteWrites(int plane, uint32_t offset, uint32_t bytes)
    {
        ++PlaneWrites[plane];
        for (uint32_t block = offset >> WriteBlockShift; block <= (offset + bytes - 1) >> WriteBlockShift; ++block) {
            ++BlockWrites[plane][block & ((65536 >> WriteBlockShift) - 1)];
            ++AnyPlaneBlockWrites[block & ((65536 >> WriteBlockShift) - 1)];
        }
    }
};

}  // namespace host
