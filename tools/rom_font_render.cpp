/*
 * Opens a font with FreeType, renders the 256 characters one by one and packs their dots into
 * 16-bit rows. A font that does not open, a glyph that does not render or a width outside 1 to 16
 * ends the process through Fail, so a caller only ever receives a complete set.
 */
#include "tools/rom_font_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <iostream>

#include "machine/host/pc/render/cp437.h"

namespace romfont {
namespace {

// One row is a uint16_t, which holds no more dots than this.
constexpr int MostDots = 16;

struct FontFile {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    // The face goes first, since closing the library also destroys the faces it still owns.
    ~FontFile()
    {
        if (Face) {
            FT_Done_Face(Face);
        }
        if (Library) {
            FT_Done_FreeType(Library);
        }
    }
};

void OpenFont(FontFile& font, const std::string& path, int height)
{
    if (FT_Init_FreeType(&font.Library) != 0) {
        Fail("FreeType does not start");
    }
    if (FT_New_Face(font.Library, path.c_str(), 0, &font.Face) != 0) {
        Fail("cannot open " + path);
    }
    if (FT_Set_Pixel_Sizes(font.Face, 0, static_cast<FT_UInt>(height)) != 0) {
        Fail("the font has no " + std::to_string(height) + "-pixel size");
    }
}

void RenderGlyph(FT_Face face, char32_t codePoint, int height, uint16_t* rows)
{
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 means the font has no such character; the rows keep the zeros RenderFont gave them.
    if (index == 0) {
        return;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0) {
        Fail("glyph U+" + std::to_string(static_cast<uint32_t>(codePoint)) + " does not render");
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // FreeType gives this metric in 64ths of a pixel. With an ascender of 12 and a bitmap_top of
    // 9, the bitmap starts at row 3.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int top = ascender - slot->bitmap_top;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
        const int row = top + y;
        if (row < 0 || row >= height) {
            continue;
        }
        // Bitmap rows can be padded, so the step is the pitch and not the width.
        const uint8_t* source = bitmap.buffer + y * bitmap.pitch;
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            const int column = slot->bitmap_left + x;
            const bool set = (source[x / 8] >> (7 - x % 8)) & 1;
            // A glyph may reach left of its origin or beyond the row's bits; such dots are
            // dropped. Column 0 sets 0x8000, column 8 sets 0x0080.
            if (set && column >= 0 && column < MostDots) {
                rows[row] |= static_cast<uint16_t>(0x8000 >> column);
            }
        }
    }
}

}  // namespace

void Fail(const std::string& message)
{
    std::cerr << "make_rom_font: " << message << "\n";
    std::exit(1);
}

FontGlyphs RenderFont(const std::string& path, int height)
{
    FontFile font;
    OpenFont(font, path, height);
    FontGlyphs glyphs;
    glyphs.Width = static_cast<int>(font.Face->size->metrics.max_advance >> 6);
    if (glyphs.Width < 1 || glyphs.Width > MostDots) {
        Fail(path + " has glyphs " + std::to_string(glyphs.Width) + " dots wide");
    }
    glyphs.Height = height;
    // Zeroed because RenderGlyph only ORs dots in. At height 16, character 65 starts at row 1040.
    glyphs.Rows.assign(256 * static_cast<size_t>(height), 0);
    for (int character = 0; character < 256; ++character) {
        RenderGlyph(font.Face, host::Cp437ToUnicode(static_cast<uint8_t>(character)), height,
                    &glyphs.Rows[static_cast<size_t>(character) * height]);
    }
    return glyphs;
}

}  // namespace romfont
