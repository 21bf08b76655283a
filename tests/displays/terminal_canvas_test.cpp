#include "machine/host/terminal/terminal_canvas.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "tests/displays/ansi_screen.h"

namespace {

using host::AppendCanvasUpdate;
using host::ColourDepth;
using host::ReduceColours;
using host::TerminalCanvas;
using host::TerminalCell;

// Colours of the VGA's 16 and what each depth sends for them. 256 colours:
// the 6x6x6 cube (levels 0, 95, 135, 175, 215, 255) at 16 + 36 r + 6 g + b,
// the nearest level for each channel (AAh = 170: 175, level 3; 55h = 85: 95,
// level 1), or the grey ramp 232 + n (8 + 10 n) where it is nearer (55h: 88,
// 240). 16 colours: the ANSI index, blue 4 and red 1 swapped from the VGA's.
struct Colour {
    uint32_t Rgb;
    uint32_t Index256;
    uint32_t Index16;
};

// clang-format off
constexpr Colour Colours[] = {
    {0x000000, 16,                     0},
    {0xAA0000, 16 + 36 * 3,            1},
    {0x00AA00, 16 + 6 * 3,             2},
    {0x0000AA, 16 + 3,                 4},
    {0xAA5500, 16 + 36 * 3 + 6 * 1,    3},
    {0x555555, 240,                    8},
    {0x55FF55, 16 + 36 + 6 * 5 + 1,   10},
    {0xFFFFFF, 16 + 36 * 5 + 6 * 5 + 5, 15},
};
// clang-format on

uint32_t ColourAt(uint32_t pick, ColourDepth depth)
{
    const Colour& colour = Colours[pick];
    return depth == ColourDepth::TrueColour   ? colour.Rgb
           : depth == ColourDepth::Palette256 ? colour.Index256
                                              : colour.Index16;
}

// A canvas of picks (cells whose colours are positions in Colours) in the
// colours of `depth`.
TerminalCanvas InColours(TerminalCanvas canvas, ColourDepth depth)
{
    for (TerminalCell& cell : canvas.Cells) {
        cell.Foreground = ColourAt(cell.Foreground, depth);
        cell.Background = ColourAt(cell.Background, depth);
    }
    return canvas;
}

// Random picks, or `base` with a tenth of its cells changed.
TerminalCanvas RandomPicks(std::mt19937& random, int columns, int rows, const TerminalCanvas* base)
{
    TerminalCanvas canvas = base ? *base : TerminalCanvas(columns, rows);
    std::uniform_int_distribution<int> character(1, 255);
    std::uniform_int_distribution<uint32_t> colour(0, std::size(Colours) - 1);
    std::uniform_int_distribution<int> changes(0, 9);
    for (TerminalCell& cell : canvas.Cells) {
        if (base == nullptr || changes(random) == 0) {
            cell = TerminalCell{static_cast<uint8_t>(character(random)), colour(random), colour(random)};
            if (changes(random) < 3) {
                cell.Background = cell.Foreground;  // a cell of one colour
            }
        }
    }
    return canvas;
}

// The one colour a cell shows, if it shows one: a blank its background, a
// full block its foreground, any character where both are the same.
// The terminal must show such a cell in that colour, by any character.
std::optional<uint32_t> SolidColour(const TerminalCell& cell)
{
    if (cell.Character == ' ' || cell.Foreground == cell.Background) return cell.Background;
    if (cell.Character == 0xDB) return cell.Foreground;
    return std::nullopt;
}

bool Shows(const TerminalCell& shown, const TerminalCell& wanted)
{
    return SolidColour(wanted) ? SolidColour(shown) == SolidColour(wanted) : shown == wanted;
}

class TerminalCanvasDepths : public testing::TestWithParam<ColourDepth> {};

// Whatever came before, the terminal ends up showing the new canvas: every
// cell in its colours as the depth sends them, a cell of one colour in that
// colour.
TEST_P(TerminalCanvasDepths, LeaveTheTerminalShowingTheNewCanvas)
{
    std::mt19937 random(7);
    test::AnsiScreen screen(30, 12);
    TerminalCanvas picks;
    TerminalCanvas shown;
    for (int step = 0; step < 40; ++step) {
        const bool sameSize = step % 10 != 0;
        picks = RandomPicks(random, 30, step % 20 < 10 ? 12 : 9, sameSize ? &picks : nullptr);
        TerminalCanvas next = InColours(picks, ColourDepth::TrueColour);
        ReduceColours(next, GetParam());
        std::string out;
        AppendCanvasUpdate(shown, next, GetParam(), out);
        screen.Write(out);
        const TerminalCanvas wanted = InColours(picks, GetParam());
        for (int row = 0; row < wanted.Rows; ++row) {
            for (int column = 0; column < wanted.Columns; ++column) {
                ASSERT_TRUE(Shows(screen.Cells().At(column, row), wanted.At(column, row)))
                    << "step " << step << " at " << column << "," << row;
            }
        }
        shown = next;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalCanvasDepths,
                         testing::Values(ColourDepth::TrueColour, ColourDepth::Palette256, ColourDepth::Palette16),
                         [](const testing::TestParamInfo<ColourDepth>& info) {
                             return info.param == ColourDepth::TrueColour   ? "TrueColour"
                                    : info.param == ColourDepth::Palette256 ? "Palette256"
                                                                            : "Palette16";
                         });

TEST(TerminalCanvasUpdate, WritesNothingForAnUnchangedCanvas)
{
    std::mt19937 random(3);
    const TerminalCanvas canvas = InColours(RandomPicks(random, 80, 25, nullptr), ColourDepth::TrueColour);
    std::string out;
    AppendCanvasUpdate(canvas, canvas, ColourDepth::TrueColour, out);
    EXPECT_EQ(out, "");
}

TEST(TerminalCanvasUpdate, ClearsFirstWhenTheSizeChanged)
{
    TerminalCanvas before(80, 25);
    TerminalCanvas after(80, 50);
    std::string out;
    AppendCanvasUpdate(before, after, ColourDepth::TrueColour, out);
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
}

// A run of changed cells in one colour is one cursor move, one colour pair
// and the characters: what keeps a scrolling line cheap to send.
TEST(TerminalCanvasUpdate, SendsARunOfChangedCellsInOneGo)
{
    TerminalCanvas before(80, 25);
    TerminalCanvas after = before;
    for (int column = 10; column < 14; ++column) {
        after.At(column, 3) = TerminalCell{'x', 0xFFFFFF, 0x0000AA};
    }
    std::string out;
    AppendCanvasUpdate(before, after, ColourDepth::TrueColour, out);
    EXPECT_EQ(out, "\x1b[4;11H\x1b[38;2;255;255;255;48;2;0;0;170mxxxx");
}

// A character that goes takes the cells beside it along, drawn again (a
// glyph may have reached into them), those beside a colour alone that
// changed stay: "ab" on blue (0000AA) to "a" and a blank.
TEST(TerminalCanvasUpdate, DrawsTheCellsBesideACharacterThatGoes)
{
    TerminalCanvas before(80, 25);
    before.At(10, 3) = TerminalCell{'a', 0xFFFFFF, 0x0000AA};
    before.At(11, 3) = TerminalCell{'b', 0xFFFFFF, 0x0000AA};
    before.At(20, 3) = TerminalCell{' ', 0x0000AA, 0x0000AA};
    TerminalCanvas after = before;
    after.At(11, 3) = TerminalCell{' ', 0xFFFFFF, 0x0000AA};
    after.At(20, 3) = TerminalCell{' ', 0xAA0000, 0xAA0000};
    std::string out;
    AppendCanvasUpdate(before, after, ColourDepth::TrueColour, out);
    EXPECT_EQ(out, "\x1b[4;11H\x1b[38;2;255;255;255;48;2;0;0;170ma \x1b[48;2;0;0;0m \x1b[7C\x1b[48;2;170;0;0m ");
}

// A glyph that stays in other colours paints over its own dots: the cells
// beside it stay. An upper half block (DFh, U+2580) red on green turns blue
// (0000AA: 0;0;170) on green (00AA00: 0;170;0) between two letters.
TEST(TerminalCanvasUpdate, RecolouredGlyphLeavesTheCellsBesideIt)
{
    TerminalCanvas before(80, 25);
    before.At(10, 3) = TerminalCell{'a', 0xFFFFFF, 0x0000AA};
    before.At(11, 3) = TerminalCell{0xDF, 0xAA0000, 0x00AA00};
    before.At(12, 3) = TerminalCell{'b', 0xFFFFFF, 0x0000AA};
    TerminalCanvas after = before;
    after.At(11, 3).Foreground = 0x0000AA;
    std::string out;
    AppendCanvasUpdate(before, after, ColourDepth::TrueColour, out);
    EXPECT_EQ(out, "\x1b[4;12H\x1b[38;2;0;0;170;48;2;0;170;0m\u2580");
}

// Red is AA0000 (170;0;0), blue 0000AA; the screen before is all black blanks.
TEST(TerminalCanvasUpdate, TakesTheShortestWayToEachCell)
{
    const TerminalCell red{' ', 0xAA0000, 0xAA0000};
    const TerminalCell blue{'#', 0x0000AA, 0x0000AA};
    const TerminalCell redOnBlue{'x', 0xAA0000, 0x0000AA};
    const struct {
        const char* Name;
        std::vector<std::pair<int, TerminalCell>> Cells;  // changed cells of row 4, from column 1
        const char* Expected;
    } cases[] = {
        // One colour: a blank, the background alone set where it differs; a
        // full block stays one, in the foreground (red since column 2).
        {"OneColourCells",
         {{1, red}, {2, redOnBlue}, {3, blue}, {4, red}, {5, TerminalCell{0xDB, 0xAA0000, 0xAA0000}}},
         "\x1b[4;2H\x1b[48;2;170;0;0m \x1b[38;2;170;0;0;48;2;0;0;170mx \x1b[48;2;170;0;0m \u2588"},
        // Column 3 unchanged (black) and the background red: a move forward, not a colour change.
        {"StepsOverAGap", {{1, red}, {3, red}}, "\x1b[4;2H\x1b[48;2;170;0;0m \x1b[1C "},
        {"StepsOverALongGap", {{1, red}, {12, red}}, "\x1b[4;2H\x1b[48;2;170;0;0m \x1b[10C "},
        // Column 2 unchanged (black) and the background black: drawing it again is shorter than "\x1b[1C".
        {"DrawsAShortGapAgain",
         {{1, TerminalCell{'y', 0xAA0000, 0}}, {3, TerminalCell{'z', 0xAA0000, 0}}},
         "\x1b[4;2H\x1b[38;2;170;0;0;48;2;0;0;0my z"},
    };
    for (const auto& c : cases) {
        TerminalCanvas before(80, 25);
        TerminalCanvas after = before;
        for (const auto& [column, cell] : c.Cells) {
            after.At(column, 3) = cell;
        }
        std::string out;
        AppendCanvasUpdate(before, after, ColourDepth::TrueColour, out);
        EXPECT_EQ(out, c.Expected) << c.Name;
    }
}

// Dark grey, DAC 15,15,15 = 55h: index 8 of 16 (bright black, "90"), the grey
// ramp's 232 + (85 - 8 + 5) / 10 = 240 of 256 (88, nearer than the cube's 95);
// blue AAh: the cube's 175, 16 + 3 = 19, and for 16 colours ANSI blue, 4.
TEST(TerminalCanvasUpdate, ColourCodesForEachDepth)
{
    const struct {
        ColourDepth Depth;
        const char* Expected;
    } cases[] = {
        {ColourDepth::TrueColour, "\x1b[1;1H\x1b[38;2;85;85;85;48;2;0;0;170mx"},
        {ColourDepth::Palette256, "\x1b[1;1H\x1b[38;5;240;48;5;19mx"},
        {ColourDepth::Palette16, "\x1b[1;1H\x1b[90;44mx"},
    };
    for (const auto& c : cases) {
        TerminalCanvas before(4, 1);
        TerminalCanvas after = before;
        after.At(0, 0) = TerminalCell{'x', 0x555555, 0x0000AA};
        ReduceColours(before, c.Depth);
        ReduceColours(after, c.Depth);
        std::string out;
        AppendCanvasUpdate(before, after, c.Depth, out);
        EXPECT_EQ(out, c.Expected) << static_cast<int>(c.Depth);
    }
}

}  // namespace
