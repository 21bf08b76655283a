#pragma once
// A pixel-exact TrueType rendition of a PC ROM font, drawn by FreeType in
// monochrome: the 256 glyphs of code page 437, each Height rows of Width dots.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace romfont {

struct FontGlyphs {
    int Width = 0;  // the font's advance: 8, or 9 for a rendition of a 9-dot text mode
    int Height = 0;
    std::vector<uint16_t> Rows;  // 256 * Height, bit 15 the leftmost dot

    uint16_t Row(int character, int row) const { return Rows[static_cast<size_t>(character) * Height + row]; }
    // The eight left dots as a ROM byte: bit 7 the leftmost.
    uint8_t RomByte(int character, int row) const { return static_cast<uint8_t>(Row(character, row) >> 8); }
    bool Dot(int character, int row, int column) const { return ((Row(character, row) >> (15 - column)) & 1) != 0; }
};

// Ends the tool with the message and exit code 1.
[[noreturn]] void Fail(const std::string& message);

// Each glyph sits `ascender - bitmap_top` rows below the top of its cell; a
// code point the font lacks stays blank.
FontGlyphs RenderFont(const std::string& path, int height);

}  // namespace romfont
