#include "machine/host/terminal/terminal_canvas.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/displays/ansi_screen.h"

namespace host {
namespace {

TerminalCanvas RandomCanvas(std::mt19937& random, int columns, int rows, const TerminalCanvas* base)
{
    TerminalCanvas canvas = base ? *base : TerminalCanvas(columns, rows);
    std::uniform_int_distribution<int> character(1, 255);
    std::uniform_int_distribution<int> colour(0, 3);
    std::uniform_int_distribution<int> changes(0, 9);
    for (TerminalCell& cell : canvas.Cells) {
        if (base == nullptr || changes(random) == 0) {
            cell = TerminalCell{static_cast<uint8_t>(character(random)), colour(random) * 0x550000u + 0x22,
                                colour(random) * 0x5500u};
        }
    }
    return canvas;
}

// Whatever came before, the terminal ends up showing exactly the new canvas.
TEST(TerminalCanvasUpdate, LeavesTheTerminalShowingTheNewCanvas)
{
    std::mt19937 random(7);
    test::AnsiScreen screen(30, 12);
    TerminalCanvas shown;
    for (int step = 0; step < 40; ++step) {
        const bool sameSize = step % 10 != 0;
        const TerminalCanvas next = RandomCanvas(random, 30, step % 20 < 10 ? 12 : 9, sameSize ? &shown : nullptr);
        std::string out;
        AppendCanvasUpdate(shown, next, ColourDepth::TrueColour, out);
        screen.Write(out);
        for (int row = 0; row < next.Rows; ++row) {
            for (int column = 0; column < next.Columns; ++column) {
                ASSERT_EQ(screen.Cells().At(column, row), next.At(column, row))
                    << "step " << step << " at " << column << "," << row;
            }
        }
        shown = next;
    }
}

TEST(TerminalCanvasUpdate, WritesNothingForAnUnchangedCanvas)
{
    std::mt19937 random(3);
    const TerminalCanvas canvas = RandomCanvas(random, 80, 25, nullptr);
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

}  // namespace
}  // namespace host
