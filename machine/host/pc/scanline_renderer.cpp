#include "machine/host/pc/scanline_renderer.h"

#include <algorithm>
#include <cstring>

#include "machine/host/pc/text_geometry.h"

namespace host {
namespace {

constexpr std::array<uint8_t, 64> MakeIntensityTable()
{
    std::array<uint8_t, 64> table{};
    for (uint8_t value = 0; value < 64; ++value) {
        table[value] = DacTo8Bit(value);
    }
    return table;
}

constexpr std::array<uint8_t, 64> Intensity = MakeIntensityTable();

uint32_t DacRgb(const DacColour& colour)
{
    return (uint32_t{Intensity[colour.Red & 63]} << 16) | (uint32_t{Intensity[colour.Green & 63]} << 8) |
           Intensity[colour.Blue & 63];
}

// The attribute controller turns a 4-bit colour into a DAC index: the
// colour plane enable masks it, a palette register gives bits 0-5, and the
// colour select register bits 6-7 (and bits 4-5 when mode control bit 7 asks).
uint8_t DacIndexOfColour(const VgaState& vga, int colour)
{
    const uint8_t select = vga.Attribute[AttributeRegister::ColourSelect];
    uint8_t index = vga.Attribute[colour & vga.Attribute[AttributeRegister::ColourPlaneEnable] & 0x0F] & 0x3F;
    if (vga.Attribute[AttributeRegister::ModeControl] & AttributeMode::PaletteBits54) {
        index = static_cast<uint8_t>((index & 0x0F) | ((select & 0x03) << 4));
    }
    return static_cast<uint8_t>(index | ((select & 0x0C) << 4));
}

std::array<uint32_t, 16> TextColours(const VgaState& vga)
{
    std::array<uint32_t, 16> colours{};
    for (int colour = 0; colour < 16; ++colour) {
        colours[colour] = DacRgb(vga.Dac[DacIndexOfColour(vga, colour) & vga.DacMask]);
    }
    return colours;
}

// The cursor covers scanlines start..end of its cell (none when start lies
// after end, or when CRTC 0Ah bit 5 turns it off), blinking 8 frames on, 8 off.
bool CursorOnScan(const VgaState& vga, int scan, uint64_t frame)
{
    const uint8_t start = vga.Crtc[CrtcRegister::CursorStart];
    const int end = vga.Crtc[CrtcRegister::CursorEnd] & 0x1F;
    return (start & 0x20) == 0 && scan >= (start & 0x1F) && scan <= end && (frame & 8) == 0;
}

bool IsLineGraphicsCharacter(uint8_t character)
{
    return (character & 0xE0) == 0xC0;
}

// Words of Picture::LineInputs a text line takes: its layout, its 16
// colours, the blink and cursor state, its first cell, and the write counts
// of its cells and of the font.
constexpr int TextLineInputWords = 1 + 16 + 3 + 4;

// Word 17 of a line's inputs.
constexpr uint32_t RowBlinks = 8;
uint32_t LineFlags(bool lineGraphics, bool blinkEnabled, bool blinkedOff, bool rowBlinks)
{
    return static_cast<uint32_t>(lineGraphics | (blinkEnabled << 1) | (blinkedOff << 2)) | (rowBlinks ? RowBlinks : 0);
}

uint32_t* DrawnFrom(Picture& picture, int line)
{
    picture.LineInputs.resize(std::max(picture.LineInputs.size(), size_t{DisplayedLines} * TextLineInputWords));
    return picture.LineInputs.data() + static_cast<size_t>(line) * TextLineInputWords;
}

}  // namespace

void ScanlineRenderer::BeginFrame(const VgaState& vga, Picture& picture)
{
    const int width = IsGraphicsMode(vga) ? 640 : TextColumns * TextGeometryOf(vga).CellWidth;
    picture.Width = width;
    picture.Height = DisplayedLines;
    picture.Dots.resize(static_cast<size_t>(width) * DisplayedLines);
    if (IsGraphicsMode(vga)) {
        picture.LineInputs.clear();
    } else {
        picture.LineInputs.resize(static_cast<size_t>(DisplayedLines) * TextLineInputWords);
    }
}

void ScanlineRenderer::RenderLine(const VgaState& vga, int line, uint64_t frame, uint16_t cursorAddress,
                                  Picture& picture)
{
    if (line < 0 || line >= picture.Height) {
        return;
    }
    if (IsGraphicsMode(vga)) {
        RenderGraphicsLine(vga, line, picture.Dots.data() + static_cast<size_t>(line) * picture.Width, picture.Width);
    } else {
        RenderTextLine(vga, line, frame, cursorAddress, picture);
    }
}

// Write counts summed over the blocks of a plane from offset `first` to
// `last` (wrapping at 64 KiB).
uint64_t WritesBetween(const VgaState& vga, int plane, uint16_t first, uint16_t last)
{
    constexpr int shift = VgaState::WriteBlockShift;
    constexpr int blockMask = (65536 >> shift) - 1;
    uint64_t writes = 0;
    const int blocks = ((last >> shift) - (first >> shift)) & blockMask;
    for (int block = 0; block <= blocks; ++block) {
        writes += vga.BlockWrites[plane][((first >> shift) + block) & blockMask];
    }
    return writes;
}

// A line is drawn again only when what decides its dots has changed since it
// was last drawn: the cell layout, the 16 colours, the blink and cursor
// state, or a write into its cells or into the font.
void ScanlineRenderer::RenderTextLine(const VgaState& vga, int line, uint64_t frame, uint16_t cursorAddress,
                                      Picture& picture)
{
    const TextGeometry geometry = TextGeometryOf(vga);
    const int width = picture.Width;
    const int columns = std::min(geometry.Columns, width / geometry.CellWidth);
    const int scan = line % geometry.CellHeight;
    const uint8_t mode = vga.Attribute[AttributeRegister::ModeControl];
    const bool blinkEnabled = (mode & AttributeMode::Blink) != 0;
    const bool blinkOff = (frame & 16) != 0;
    const bool lineGraphics = (mode & AttributeMode::LineGraphics) != 0 && geometry.CellWidth == 9;
    const bool cursorOn = CursorOnScan(vga, scan, frame);
    const auto firstCell = static_cast<uint16_t>(geometry.StartAddress + (line / geometry.CellHeight) * geometry.RowPitch);
    const std::array<uint32_t, 16> colours = TextColours(vga);

    std::array<uint32_t, TextLineInputWords> inputs;
    inputs[0] = static_cast<uint32_t>(geometry.CellWidth | (columns << 8) | (width << 16));
    std::copy(colours.begin(), colours.end(), inputs.begin() + 1);
    // The blink phase and the cursor matter only to a row with a blinking
    // cell or with the cursor in it. Whether it has a blinking cell is known
    // from its last drawing, which stands while nothing writes its cells.
    uint32_t* drawnFrom = DrawnFrom(picture, line);
    const bool rowBlinks = (drawnFrom[17] & RowBlinks) != 0;
    inputs[17] = LineFlags(lineGraphics, blinkEnabled, blinkOff && rowBlinks, rowBlinks);
    const bool cursorInRow = cursorOn && static_cast<uint16_t>(cursorAddress - firstCell) < columns;
    inputs[18] = cursorInRow ? cursorAddress : 0x10000u;
    inputs[19] = firstCell;
    const uint16_t firstOffset = CellPlaneOffset(firstCell);
    const auto lastOffset = static_cast<uint16_t>(CellPlaneOffset(static_cast<uint16_t>(firstCell + columns - 1)) + 1);
    const uint64_t cellWrites = WritesBetween(vga, 0, firstOffset, lastOffset) + WritesBetween(vga, 1, firstOffset, lastOffset);
    const uint64_t fontWrites = vga.PlaneWrites[2];  // the font lives in plane 2
    inputs[20] = static_cast<uint32_t>(cellWrites);
    inputs[21] = static_cast<uint32_t>(cellWrites >> 32);
    inputs[22] = static_cast<uint32_t>(fontWrites);
    inputs[23] = static_cast<uint32_t>(fontWrites >> 32);

    if (std::equal(inputs.begin(), inputs.end(), drawnFrom)) {
        return;
    }

    const uint8_t* characters = vga.Planes[0].data();
    const uint8_t* attributes = vga.Planes[1].data();
    const uint8_t* glyphRows = vga.Planes[2].data() + scan;  // 32 bytes a glyph slot, font block 0
    uint32_t* dots = picture.Dots.data() + static_cast<size_t>(line) * width;
    bool blinkingCell = false;
    uint16_t cell = firstCell;
    for (int column = 0; column < columns; ++column, ++cell) {
        const uint16_t offset = CellPlaneOffset(cell);
        const uint8_t character = characters[offset];
        const uint8_t attribute = attributes[offset];
        // Bits 8-1 the glyph row, bit 0 the 9th dot.
        uint32_t bits = uint32_t{glyphRows[character * 32]} << 1;
        int background = attribute >> 4;
        if (blinkEnabled) {
            background &= 7;
            blinkingCell |= (attribute & 0x80) != 0;
            if ((attribute & 0x80) && blinkOff) {
                bits = 0;
            }
        }
        if (cursorOn && cell == cursorAddress) {
            bits = 0x1FE;
        }
        // The 9th dot copies the 8th for the line-drawing characters C0h-DFh.
        if (lineGraphics && IsLineGraphicsCharacter(character) && (bits & 2)) {
            bits |= 1;
        }
        const uint32_t foregroundRgb = colours[attribute & 15];
        const uint32_t backgroundRgb = colours[background];
        for (int dot = 0; dot < geometry.CellWidth; ++dot) {
            dots[dot] = (bits & (0x100u >> dot)) ? foregroundRgb : backgroundRgb;
        }
        dots += geometry.CellWidth;
    }
    // A mid-frame switch to 8-dot cells leaves a black margin.
    std::fill(dots, picture.Dots.data() + static_cast<size_t>(line + 1) * width, 0u);
    inputs[17] = LineFlags(lineGraphics, blinkEnabled, blinkOff && blinkingCell, blinkingCell);
    std::copy(inputs.begin(), inputs.end(), drawnFrom);
}

void ScanlineRenderer::UpdateGraphicsColours(const VgaState& vga)
{
    if (GraphicsColoursValid && CachedDacMask == vga.DacMask &&
        std::memcmp(CachedDac.data(), vga.Dac.data(), sizeof CachedDac) == 0) {
        return;
    }
    CachedDac = vga.Dac;
    CachedDacMask = vga.DacMask;
    GraphicsColoursValid = true;
    for (int index = 0; index < 256; ++index) {
        GraphicsColours[index] = DacRgb(vga.Dac[index & vga.DacMask]);
    }
}

// Mode 13h: the CRTC counts doublewords, so the start address and the
// offset register (CRTC 13h, in units of 8 bytes here) are scaled by 4 and 8;
// each of the 320 pixels of a row is 2 dots wide, and CRTC 09h repeats each
// row (bits 0-4, plus bit 7's scan doubling).
void ScanlineRenderer::RenderGraphicsLine(const VgaState& vga, int line, uint32_t* dots, int width)
{
    UpdateGraphicsColours(vga);
    const uint8_t maximumScanLine = vga.Crtc[CrtcRegister::MaximumScanLine];
    const int rowHeight = ((maximumScanLine & 0x1F) + 1) << (maximumScanLine >> 7);
    const uint32_t start = uint32_t{static_cast<uint16_t>((vga.Crtc[CrtcRegister::StartAddressHigh] << 8) | vga.Crtc[CrtcRegister::StartAddressLow])} * 4;
    const uint32_t rowAddress = start + static_cast<uint32_t>(line / rowHeight) * vga.Crtc[CrtcRegister::Offset] * 8;
    const int pixels = std::min(320, width / 2);
    for (int x = 0; x < pixels; ++x) {
        const uint32_t address = (rowAddress + static_cast<uint32_t>(x)) & 0xFFFF;
        const uint32_t rgb = GraphicsColours[vga.Planes[address & 3][address & ~3u]];
        dots[2 * x] = rgb;
        dots[2 * x + 1] = rgb;
    }
    std::fill(dots + 2 * pixels, dots + width, 0u);
}

}  // namespace host
