// The picture against an independent renderer: Debian's ansilove draws
// advert/picture.ans with its 80x50 font in 9-dot columns, and the emulated
// PC shows the decoded stream before the scroller's first erase. Characters
// and colours must agree cell for cell; pixels may differ only where the two
// 8x8 fonts draw a character differently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "advert/advert_picture.h"
#include "advert/crunched_screen.h"
#include "advert/screen_setup.h"
#include "machine/host/capture/png_image.h"
#include "tests/support/scratch_folder.h"
#include "machine/host/pc/memory/rom_font.h"
#include "tests/support/test_pc.h"
#include "machine/vga.h"

namespace {

constexpr int CellWidth = 9;
constexpr int CellHeight = 8;
constexpr int PictureRows = 48;  // ansilove draws down to the last written row
const std::filesystem::path Picture = NORVIK_SOURCE_DIR "/advert/picture.ans";

// Runs the tool through the shell, so its own messages are dropped and only its exit status tells
// success. A nonzero status gives nullopt, which fails SetUp's assertion instead of skipping the
// test.
std::optional<host::Picture> Ansilove(const std::filesystem::path& art, const std::string& name)
{
    const std::filesystem::path out = test::MakeTestScratchFolder() / (name + ".png");
    const std::string command =
        "ansilove -q -f 80x50 -b 9 -c 80 -o '" + out.string() + "' '" + art.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    return host::ReadPng(out);
}

// ansilove's glyphs: every code in bright white on black, 16 to a row.
std::optional<host::Picture> AnsiloveFont()
{
    const std::filesystem::path art = test::MakeTestScratchFolder() / "charset.ans";
    std::ofstream out(art, std::ios::binary);
    out << "\x1B[0;1;37;40m";
    for (int row = 0; row < 16; ++row) {
        // Cursor positions count from 1. Each row needs its own, as 16 characters don't fill an
        // 80-column line.
        out << "\x1B[" << row + 1 << ";1H";
        for (int column = 0; column < 16; ++column) {
            const int code = row * 16 + column;
            // Line feed, carriage return, the end-of-file mark and escape would act instead of
            // drawing, so a blank holds their place and later codes keep their cells.
            const bool control = code == 10 || code == 13 || code == 26 || code == 27;
            out << static_cast<char>(control ? ' ' : code);
        }
    }
    // Closing flushes the stream; the tool reads the file as a separate process and could
    // otherwise find it incomplete.
    out.close();
    return Ansilove(art, "charset");
}

// The colours of one character cell, top line first. The defaulted comparison demands that all 72
// dots match.
struct Block {
    uint32_t Dots[CellHeight][CellWidth];
    bool operator==(const Block&) const = default;
};

// Row and column count cells from 0: row 2, column 3 starts at dot x = 27, y = 16. The same
// arithmetic serves the full screen and the 16-column charset picture.
Block BlockAt(const host::Picture& picture, int row, int column)
{
    Block block{};
    for (int y = 0; y < CellHeight; ++y) {
        for (int x = 0; x < CellWidth; ++x) {
            block.Dots[y][x] = picture.At(column * CellWidth + x, row * CellHeight + y);
        }
    }
    return block;
}

// A glyph of the charset picture drawn in the given colours.
Block Coloured(const Block& glyph, uint32_t ink, uint32_t paper)
{
    Block block{};
    for (int y = 0; y < CellHeight; ++y) {
        for (int x = 0; x < CellWidth; ++x) {
            // The charset is drawn on black, so a nonzero dot is ink, whatever its exact shade.
            block.Dots[y][x] = glyph.Dots[y][x] != 0 ? ink : paper;
        }
    }
    return block;
}

int DotsApart(const Block& a, const Block& b)
{
    int apart = 0;
    for (int y = 0; y < CellHeight; ++y) {
        for (int x = 0; x < CellWidth; ++x) {
            apart += a.Dots[y][x] != b.Dots[y][x];
        }
    }
    return apart;
}

uint32_t TextColour(uint8_t colour)
{
    static constexpr uint32_t colours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return colours[colour & 15];
}

// SetUp runs anew for each test and gathers the tool's picture, its glyphs, the emulated frame and
// the text cells behind that frame. A skip or failed assertion there keeps the test body from
// running, so the tests dereference the optionals unchecked.
class AnsiloveComparisonTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v ansilove >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "ansilove is not installed";
        }
        Reference = Ansilove(Picture, "picture");
        Font = AnsiloveFont();
        ASSERT_TRUE(Reference && Font);
        // With 9-dot columns this is 720 by 384 dots, which keeps the tests' block reads inside
        // the reference picture.
        ASSERT_EQ(Reference->Width, 80 * CellWidth);
        ASSERT_EQ(Reference->Height, PictureRows * CellHeight);
        // The machine lasts only until SetUp returns, so the frame and cells are kept in members.
        test::TestPc pc;
        SetUpScreen();
        UncrunchScreen(AdvertPicture, FarPointer{ColourTextSegment, 0}, AdvertPictureLength);
        Emulated = pc.RenderNextFrame();
        // 80 columns by 50 rows, two bytes a cell; the word has the character in its low byte and
        // the attribute in its high byte.
        for (uint16_t cell = 0; cell < 4000; ++cell) {
            Cells[cell] = PeekWord(FarPointer{ColourTextSegment, static_cast<uint16_t>(cell * 2)});
        }
    }

    // The charset has 16 codes a row, so 41h is found at row 4, column 1.
    Block AnsiloveGlyph(uint8_t character) const { return BlockAt(*Font, character / 16, character % 16); }

    std::optional<host::Picture> Reference;
    std::optional<host::Picture> Font;
    host::Picture Emulated;
    uint16_t Cells[4000] = {};
};

// Rebuilds each cell from the decoded character and attribute with the tool's own glyphs, so font
// differences can't disturb the match. The emulated frame isn't used here.
TEST_F(AnsiloveComparisonTest, CharactersAndColoursAgreeCellForCell)
{
    for (int row = 0; row < PictureRows; ++row) {
        for (int column = 0; column < 80; ++column) {
            const uint16_t cell = Cells[row * 80 + column];
            const auto character = static_cast<uint8_t>(cell);
            const auto attribute = static_cast<uint8_t>(cell >> 8);
            // Attribute 1Eh gives ink 14 (FFFF55) on paper 1 (0000AA); bit 7 is left out of the
            // paper colour.
            const Block expected =
                Coloured(AnsiloveGlyph(character), TextColour(attribute & 15), TextColour((attribute >> 4) & 7));
            ASSERT_EQ(BlockAt(*Reference, row, column), expected) << "row " << row + 1 << " column " << column + 1;
        }
    }
}

// The ROM glyph as the VGA draws it in a 9-dot cell: the ninth dot repeats
// the eighth for the line-drawing codes C0h-DFh.
bool RomDot(uint8_t character, int y, int x)
{
    const uint8_t bits = RomFont8x8[character * 8 + y];
    return x < 8 ? ((bits >> (7 - x)) & 1) != 0 : (character >= 0xC0 && character <= 0xDF && (bits & 1) != 0);
}

int GlyphDotsApart(const Block& ansiloveGlyph, uint8_t character)
{
    int apart = 0;
    for (int y = 0; y < CellHeight; ++y) {
        for (int x = 0; x < CellWidth; ++x) {
            apart += RomDot(character, y, x) != (ansiloveGlyph.Dots[y][x] != 0);
        }
    }
    return apart;
}

// Predicts from the two fonts alone how many dots each cell may differ by, then demands exactly
// that count between the frames. It compares counts, not the dots' positions.
TEST_F(AnsiloveComparisonTest, PixelsDifferOnlyWhereTheFontsDo)
{
    std::map<uint8_t, std::pair<int, int>> apart;  // character: cells, dots in each
    int cellsApart = 0;
    int dotsApart = 0;
    for (int row = 0; row < PictureRows; ++row) {
        for (int column = 0; column < 80; ++column) {
            const uint16_t cell = Cells[row * 80 + column];
            const auto character = static_cast<uint8_t>(cell);
            const auto attribute = static_cast<uint8_t>(cell >> 8);
            // With ink and paper the same colour the glyph is invisible, so even differing fonts
            // must give identical cells.
            const bool inkShows = (attribute & 15) != ((attribute >> 4) & 7);
            const int fontDots = inkShows ? GlyphDotsApart(AnsiloveGlyph(character), character) : 0;
            const int dots = DotsApart(BlockAt(Emulated, row, column), BlockAt(*Reference, row, column));
            ASSERT_EQ(dots, fontDots) << "row " << row + 1 << " column " << column + 1;
            if (dots > 0) {
                ++apart[character].first;
                // Overwriting loses nothing: the assertion above ties a nonzero count to the
                // character's glyphs alone, so it is the same in each such cell.
                apart[character].second = dots;
                ++cellsApart;
                dotsApart += dots;
            }
        }
    }
    std::ostringstream summary;
    summary << cellsApart << " of " << PictureRows * 80 << " cells, " << dotsApart << " of "
            << PictureRows * 80 * CellWidth * CellHeight << " dots apart; by character:";
    for (const auto& [character, counts] : apart) {
        // The cast prints the code as a number, not a character, and the return to decimal keeps
        // the counts out of hexadecimal.
        summary << " " << std::hex << std::uppercase << int(character) << std::dec << "h " << counts.first << "x"
                << counts.second;
    }
    RecordProperty("FontDifferences", summary.str());
    std::cout << summary.str() << "\n";
    for (int y = PictureRows * CellHeight; y < Emulated.Height; ++y) {
        for (int x = 0; x < Emulated.Width; ++x) {
            ASSERT_EQ(Emulated.At(x, y), 0u) << "rows 49 and 50 stay black";
        }
    }
}

}  // namespace
