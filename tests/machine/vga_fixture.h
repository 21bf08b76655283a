#pragma once
// VGA states built by hand, as the video BIOS leaves them after a mode set,
// so renderer tests need no emulated PC.
#include <cstdint>
#include <functional>

#include "machine/host/rom_font.h"
#include "machine/host/scanline_renderer.h"
#include "machine/host/vga_state.h"

namespace host::testing {

// Mode 3: 80x25 text in 9x16 cells, the EGA palette in DAC 0-63, the 8x16
// ROM font in plane 2, blink and line graphics on, cursor on lines 13-14.
inline VgaState TextModeState()
{
    VgaState vga;
    vga.Sequencer = {0x03, 0x00, 0x03, 0x00, 0x02};
    vga.Graphics = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x0F, 0xFF};
    vga.Crtc = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
                0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
    vga.Attribute = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
                     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};
    vga.MiscOutput = 0x67;
    for (int entry = 0; entry < 64; ++entry) {
        // rgbRGB: each primary 42 for its capital bit plus 21 for its small bit.
        auto primary = [entry](int high, int low) {
            return static_cast<uint8_t>(42 * ((entry >> high) & 1) + 21 * ((entry >> low) & 1));
        };
        vga.Dac[entry] = {primary(2, 5), primary(1, 4), primary(0, 3)};
    }
    for (int character = 0; character < 256; ++character) {
        for (int row = 0; row < 16; ++row) {
            vga.Planes[2][character * 32 + row] = RomFont8x16[character * 16 + row];
        }
    }
    return vga;
}

// Mode 3 after INT 10h AX=1112h: 80x50 with the 8x8 font.
inline VgaState Text80x50State()
{
    VgaState vga = TextModeState();
    vga.Crtc[0x09] = 0x47;
    for (int character = 0; character < 256; ++character) {
        for (int row = 0; row < 32; ++row) {
            vga.Planes[2][character * 32 + row] = row < 8 ? RomFont8x8[character * 8 + row] : 0;
        }
    }
    return vga;
}

// Mode 13h: 320x200, chain-4, identity palette registers, 8-bit colour.
inline VgaState Mode13State()
{
    VgaState vga = TextModeState();
    vga.Sequencer = {0x03, 0x01, 0x0F, 0x00, 0x0E};
    vga.Graphics = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF};
    vga.Crtc[0x09] = 0x41;
    vga.Crtc[0x0A] = 0x00;
    vga.Crtc[0x0B] = 0x00;
    vga.Crtc[0x14] = 0x40;
    for (int colour = 0; colour < 16; ++colour) {
        vga.Attribute[colour] = static_cast<uint8_t>(colour);
    }
    vga.Attribute[0x10] = 0x41;
    vga.Attribute[0x13] = 0x00;
    // The CGA colours of the default 256-colour palette.
    constexpr DacColour CgaColours[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                          {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                          {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                          {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int entry = 0; entry < 16; ++entry) {
        vga.Dac[entry] = CgaColours[entry];
    }
    vga.MiscOutput = 0x63;
    return vga;
}

// Puts a cell into text memory at cell address `cell`.
inline void PutCell(VgaState& vga, int cell, uint8_t character, uint8_t attribute)
{
    vga.Planes[0][cell * 2] = character;
    vga.Planes[1][cell * 2] = attribute;
    vga.NoteWrite(0, cell * 2);
    vga.NoteWrite(1, cell * 2);
}

// Stores a mode 13h pixel where chain-4 puts CPU address 320y + x.
inline void PutPixel(VgaState& vga, int x, int y, uint8_t colour)
{
    const int address = 320 * y + x;
    vga.Planes[address & 3][address & ~3] = colour;
}

// Draws the 400 lines of one frame; `beforeLine` may change the state as the
// beam goes down the screen.
inline Picture RenderFrame(VgaState& vga, uint64_t frame = 0, uint16_t cursorAddress = 0xFFFF,
                           const std::function<void(int line, VgaState& vga)>& beforeLine = {})
{
    ScanlineRenderer renderer;
    Picture picture;
    renderer.BeginFrame(vga, picture);
    for (int line = 0; line < 400; ++line) {
        if (beforeLine) {
            beforeLine(line, vga);
        }
        renderer.RenderLine(vga, line, frame, cursorAddress, picture);
    }
    return picture;
}

}  // namespace host::testing
