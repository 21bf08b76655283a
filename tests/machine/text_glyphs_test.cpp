// The text screen's glyphs dot for dot: 80x25 shows the VGA's 9-dot designs,
// 80x50 the 8x8 font. The expected dots are the fonts' own, as
// tools/make_rom_font renders them now, not the tables the machine holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/console.h"
#include "tests/support/test_pc.h"

namespace {

constexpr int CellWidth = 9;          // both text screens are 720 dots wide
constexpr uint32_t Black = 0x000000;  // the background of attribute 07h

using Glyph = std::vector<std::string>;  // rows of '#' and '.'

// make_rom_font's --show listing: a line "XX character" for each code, then
// its rows, as wide as the font draws them.
std::optional<std::vector<Glyph>> RenderedFont(const std::string& font, int height)
{
    const std::string command = std::string("'") + MAKE_ROM_FONT + "' '" + ROM_FONT_FOLDER + "/" + font + "' " +
                                std::to_string(height) + " --show";
    FILE* listing = popen(command.c_str(), "r");
    if (listing == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    char line[256];
    while (std::fgets(line, sizeof line, listing) != nullptr) {
        lines.emplace_back(line, std::string(line).find_first_of("\n"));
    }
    if (pclose(listing) != 0 || lines.size() != 256u * (1 + height)) {
        return std::nullopt;
    }
    std::vector<Glyph> glyphs(256);
    for (int code = 0; code < 256; ++code) {
        const size_t first = static_cast<size_t>(code) * (1 + height);
        if (std::stoi(lines[first].substr(0, 2), nullptr, 16) != code) {
            return std::nullopt;
        }
        glyphs[code].assign(lines.begin() + first + 1, lines.begin() + first + 1 + height);
    }
    return glyphs;
}

// The cell's dots as the beam drew them, all nine columns.
Glyph CellOnScreen(const host::Picture& picture, int column, int height)
{
    Glyph rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < CellWidth; ++x) {
            row += picture.At(column * CellWidth + x, y) == Black ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

struct GlyphCase {
    const char* Name;
    uint16_t Mode;
    const char* Font;
    int Height;
    const char* Text;
};

void PrintTo(const GlyphCase& glyphCase, std::ostream* out)
{
    *out << glyphCase.Name;
}

class TextGlyphs : public testing::TestWithParam<GlyphCase> {};

TEST_P(TextGlyphs, EachCellShowsTheFontsGlyph)
{
    const GlyphCase& glyphCase = GetParam();
    auto font = RenderedFont(glyphCase.Font, glyphCase.Height);
    ASSERT_TRUE(font) << "make_rom_font did not list " << glyphCase.Font;
    test::TestPc pc;
    SetTextMode(glyphCase.Mode);
    WriteText(glyphCase.Text);
    const host::Picture picture = pc.RenderNow();
    ASSERT_EQ(picture.Width, 80 * CellWidth);
    const std::string text = glyphCase.Text;
    for (size_t column = 0; column < text.size(); ++column) {
        Glyph expected = (*font)[static_cast<uint8_t>(text[column])];
        for (std::string& row : expected) {
            row.resize(CellWidth, '.');  // an 8-dot font's cells keep their ninth column blank
        }
        EXPECT_EQ(CellOnScreen(picture, static_cast<int>(column), glyphCase.Height), expected)
            << "character " << std::hex << int{static_cast<uint8_t>(text[column])};
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TextGlyphs,
    testing::Values(GlyphCase{"Text80x25", 3, "Px_IBM_VGA9.ttf", 16, "MTWXYZmvwx0"},
                    // The ninth column of C0h-DFh repeats the eighth, of the others it stays blank.
                    GlyphCase{"Text80x25LineGraphics", 3, "Px_IBM_VGA9.ttf", 16, "\xC4\xC9\xCD\xDA\xDB\xDF\xB3\xB0"},
                    GlyphCase{"Text80x50", 0x103, "Px_IBM_CGA.ttf", 8, "MTWXYZmvwx0"}),
    [](const testing::TestParamInfo<GlyphCase>& info) { return info.param.Name; });

}  // namespace
