/*
 * Turns a dump file back into a VGA state and draws it. ReadVgaDump checks the file, walks its
 * sections in the order the DOS side wrote them, and fills the registers first, because they
 * decide which window is spread over the planes. RenderVgaDump then runs such a state through the
 * scanline renderer, line by line, into one picture.
 */
#include "tests/dosbox/tools/vga_dump_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "machine/host/pc/render/scanline_renderer.h"
#include "machine/host/pc/render/text_geometry.h"
#include "tests/dosbox/support/vga_dump.h"

namespace test {

namespace {

// Text modes: even addresses are plane 0, odd ones plane 1, both at the even
// offset; the glyphs are plane 2.
void PlaceTextWindow(const uint8_t* window, const uint8_t* font, host::VgaState& vga)
{
    for (uint32_t address = 0; address < VgaDump::TextWindowBytes; ++address) {
        // Address 5 goes to plane 1 at offset 4.
        vga.Planes[address & 1][address & ~1u] = window[address];
    }
    std::copy_n(font, VgaDump::FontPlaneBytes, vga.Planes[2].begin());
}

// Mode 13h's chain-4: address A is plane A & 3 at offset A & ~3.
void PlaceGraphicsWindow(const uint8_t* window, host::VgaState& vga)
{
    for (uint32_t address = 0; address < VgaDump::GraphicsWindowBytes; ++address) {
        // Address 7 goes to plane 3 at offset 4.
        vga.Planes[address & 3][address & ~3u] = window[address];
    }
}

// The count is the target array's own size, so each array must match its VgaDump count, or the
// fields after it are read from the wrong place.
template <typename Registers>
const uint8_t* Take(const uint8_t* from, Registers& registers)
{
    std::copy_n(from, registers.size(), registers.begin());
    return from + registers.size();
}

}  // namespace

std::optional<VgaDumpFile> ReadVgaDump(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing file reads as no bytes and fails here too. The exact size is tested first, so
    // neither the magic comparison nor the pointers below can leave the buffer.
    if (bytes.size() != VgaDump::FileBytes ||
        !std::equal(std::begin(VgaDump::Magic), std::end(VgaDump::Magic), bytes.begin())) {
        return std::nullopt;
    }
    VgaDumpFile dump;
    host::VgaState& vga = dump.Vga;
    const uint8_t* textWindow = bytes.data() + sizeof VgaDump::Magic;
    const uint8_t* graphicsWindow = textWindow + VgaDump::TextWindowBytes;
    const uint8_t* fontPlane = graphicsWindow + VgaDump::GraphicsWindowBytes;
    const uint8_t* videoRom = fontPlane + VgaDump::FontPlaneBytes;
    dump.VideoRom.assign(videoRom, videoRom + VgaDump::VideoRomBytes);
    const uint8_t* at = videoRom + VgaDump::VideoRomBytes;
    at = Take(at, vga.Sequencer);
    at = Take(at, vga.Graphics);
    at = Take(at, vga.Crtc);
    at = Take(at, vga.Attribute);
    vga.MiscOutput = *at++;
    vga.DacMask = *at++;
    for (DacColour& colour : vga.Dac) {
        colour = DacColour{at[0], at[1], at[2]};
        at += 3;
    }
    // IsGraphicsMode looks at the state filled in above, so this choice has to follow the register
    // reads.
    if (host::IsGraphicsMode(vga)) {
        PlaceGraphicsWindow(graphicsWindow, vga);
    } else {
        PlaceTextWindow(textWindow, fontPlane, vga);
    }
    return dump;
}

host::Picture RenderVgaDump(const host::VgaState& vga, uint64_t frame)
{
    host::ScanlineRenderer renderer;
    host::Picture picture;
    renderer.BeginFrame(vga, picture);
    // High byte 07h and low byte D0h give 07D0h, which is 2000.
    auto cursor = static_cast<uint16_t>(vga.Crtc[CrtcRegister::CursorLocationHigh] << 8 |
                                        vga.Crtc[CrtcRegister::CursorLocationLow]);
    for (int line = 0; line < host::DisplayedLines; ++line) {
        renderer.RenderLine(vga, line, frame, cursor, picture);
    }
    return picture;
}

}  // namespace test
