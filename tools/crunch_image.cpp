/*
 * Draws each cell by splitting its attribute into an ink and a paper colour and letting the font
 * bits choose between them dot by dot. Unwritten cells are drawn too, from the character and
 * attribute they hold.
 */
#include "tools/crunch_image.h"

#include "machine/host/pc/memory/rom_font.h"
#include "machine/vga.h"

namespace crunch {
namespace {

constexpr int CellWidth = 9;
constexpr int CellHeight = 8;

// The sixteen text colours of the default palette, as 6-bit DAC values.
constexpr DacColour TextColours[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

uint32_t Rgb(uint8_t colour)
{
    // The mask keeps the index within the sixteen entries. Red ends up in bits 16 to 23, green in
    // 8 to 15 and blue in 0 to 7.
    const DacColour& c = TextColours[colour & 15];
    return (uint32_t{host::DacTo8Bit(c.Red)} << 16) | (uint32_t{host::DacTo8Bit(c.Green)} << 8) |
           host::DacTo8Bit(c.Blue);
}

// The ninth dot repeats the eighth for the box-drawing codes C0h-DFh, and is
// background otherwise.
bool DotLit(uint8_t character, int row, int x)
{
    // Each character has eight bytes, one per row, with bit 7 leftmost: row 2 of character 65 is
    // byte 522.
    const uint8_t bits = RomFont8x8[character * 8 + row];
    if (x < 8) {
        return (bits >> (7 - x)) & 1;
    }
    return character >= 0xC0 && character <= 0xDF && (bits & 1);
}

}  // namespace

host::Picture RenderScreen(const Screen& screen)
{
    host::Picture picture;
    picture.Width = ScreenColumns * CellWidth;
    picture.Height = ScreenRows * CellHeight;
    picture.Dots.resize(static_cast<size_t>(picture.Width) * picture.Height);
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const Cell& cell = screen.At(row, column);
            const uint32_t ink = Rgb(cell.Attribute & 15);
            // Bit 7, the blink bit, is left out: 0x9E gives paper 1 and ink 14.
            const uint32_t paper = Rgb((cell.Attribute >> 4) & 7);
            for (int y = 0; y < CellHeight; ++y) {
                uint32_t* dots = &picture.Dots[static_cast<size_t>(row * CellHeight + y) * picture.Width];
                for (int x = 0; x < CellWidth; ++x) {
                    dots[column * CellWidth + x] = DotLit(cell.Character, y, x) ? ink : paper;
                }
            }
        }
    }
    return picture;
}

}  // namespace crunch
