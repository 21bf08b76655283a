#pragma once
// VGA states built by hand, as the video BIOS leaves them after a mode set,
// so renderer tests need no emulated PC.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "machine/host/pc/memory/rom_font.h"
#include "machine/host/pc/render/scanline_renderer.h"
#include "machine/host/pc/vga/vga_state.h"
#include "machine/host/pc/bios/video_mode_tables.h"

namespace test {

// The register set the video BIOS loads for a mode.
inline void LoadRegisters(host::VgaState& vga, const host::VideoModeRegisters& registers)
{
    vga.MiscOutput = registers.MiscOutput;
    vga.Sequencer = registers.Sequencer;
    vga.Crtc = registers.Crtc;
    vga.Attribute = registers.Attribute;
    vga.Graphics = registers.Graphics;
}

// Mode 3: 80x25 text in 9x16 cells, the EGA palette in DAC 0-63, the 8x16
// ROM font in plane 2, blink and line graphics on, cursor on lines 13-14.
inline host::VgaState TextModeState()
{
    host::VgaState vga;
    LoadRegisters(vga, host::ColourTextRegisters);
    for (int entry = 0; entry < 64; ++entry) {
        vga.Dac[entry] = host::EgaPaletteEntry(entry);
    }
    for (int character = 0; character < 256; ++character) {
        for (int row = 0; row < 16; ++row) {
            vga.Planes[2][character * 32 + row] = RomFont8x16[character * 16 + row];
        }
    }
    return vga;
}

// Mode 3 after INT 10h AX=1112h: 80x50 with the 8x8 font.
inline host::VgaState Text80x50State()
{
    host::VgaState vga = TextModeState();
    vga.Crtc[CrtcRegister::MaximumScanLine] = 0x47;
    for (int character = 0; character < 256; ++character) {
        for (int row = 0; row < 32; ++row) {
            vga.Planes[2][character * 32 + row] = row < 8 ? RomFont8x8[character * 8 + row] : 0;
        }
    }
    return vga;
}

// Mode 13h: 320x200, chain-4, identity palette registers, 8-bit colour.
inline host::VgaState Mode13State()
{
    host::VgaState vga = TextModeState();
    LoadRegisters(vga, host::Graphics256Registers);
    // The CGA colours of the default 256-colour palette over the text mode's DAC.
    std::copy_n(host::Graphics256Palette.begin(), 16, vga.Dac.begin());
    return vga;
}

// Puts a cell into text memory at cell address `cell`.
inline void PutCell(host::VgaState& vga, int cell, uint8_t character, uint8_t attribute)
{
    vga.Planes[0][cell * 2] = character;
    vga.Planes[1][cell * 2] = attribute;
    vga.NoteWrite(0, cell * 2);
    vga.NoteWrite(1, cell * 2);
}

// Stores a mode 13h pixel where chain-4 puts CPU address 320y + x.
inline void PutPixel(host::VgaState& vga, int x, int y, uint8_t colour)
{
    const int address = 320 * y + x;
    vga.Planes[address & 3][address & ~3] = colour;
    vga.NoteWrite(address & 3, address & ~3);
}

// Draws the 400 lines of one frame; `beforeLine` may change the state as the
// beam goes down the screen.
inline host::Picture RenderFrame(host::VgaState& vga, uint64_t frame = 0, uint16_t cursorAddress = 0xFFFF,
                                 const std::function<void(int line, host::VgaState& vga)>& beforeLine = {})
{
    host::ScanlineRenderer renderer;
    host::Picture picture;
    renderer.BeginFrame(vga, picture);
    for (int line = 0; line < 400; ++line) {
        if (beforeLine) {
            beforeLine(line, vga);
        }
        renderer.RenderLine(vga, line, frame, cursorAddress, picture);
    }
    return picture;
}

}  // namespace test
