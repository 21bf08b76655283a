// The advert's scroller, frame by frame, through the terminal display's
// updates into a real terminal emulator (libvterm): after every frame the
// terminal shows what a full redraw of that frame shows, cell by cell, in
// characters and colours, so that no cell keeps anything of a frame before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advert/advert_picture.h"
#include "advert/crunched_screen.h"
#include "advert/scroller.h"
#include "advert/screen_setup.h"
#include "machine/console.h"
#include "machine/host/pc/render/display.h"
#include "machine/host/terminal/terminal_canvas.h"
#include "machine/host/terminal/text_mode_canvas.h"
#include "tests/displays/virtual_terminal.h"
#include "tests/support/case_name.h"
#include "tests/support/test_pc.h"
#include "machine/pc.h"

namespace {

using host::ColourDepth;
using host::TerminalCanvas;

constexpr int Columns = 80;
constexpr int Rows = 50;

// Whether a terminal drawn frame by frame and one drawn once show a cell alike:
// the same character, the same background, and where a character has dots,
// the same foreground (a blank's foreground colours nothing).
bool SameCell(const test::VirtualCell& a, const test::VirtualCell& b)
{
    return a.Character == b.Character && a.Background == b.Background &&
           (a.Character == U' ' || a.Foreground == b.Foreground);
}

std::string Describe(const test::VirtualCell& cell)
{
    char text[64];
    std::snprintf(text, sizeof text, "U+%04X %06X on %06X", static_cast<unsigned>(cell.Character), cell.Foreground,
                  cell.Background);
    return text;
}

// Every frame of a text mode goes to one terminal as the update from the
// frame before, and to a fresh one drawn whole; the two are compared.
class UpdatedAndRedrawn final : public host::Display {
public:
    explicit UpdatedAndRedrawn(ColourDepth depth) : Depth(depth) {}

    void FrameDone(const host::Frame& frame) override
    {
        if (frame.Text.Rows != Rows || frame.Text.Columns != Columns || !Differences.empty()) {
            return;
        }
        TerminalCanvas canvas = host::TextModeCanvas(frame.Text);
        host::ReduceColours(canvas, Depth);
        std::string update;
        host::AppendCanvasUpdate(Shown, canvas, Depth, update);
        Updated.Write(update);
        Shown = canvas;
        test::VirtualTerminal redrawn(Columns, Rows);
        std::string whole;
        host::AppendCanvasUpdate({}, canvas, Depth, whole);
        redrawn.Write(whole);
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const test::VirtualCell a = Updated.At(column, row);
                const test::VirtualCell b = redrawn.At(column, row);
                if (!SameCell(a, b) && Differences.size() < 5) {
                    Differences.push_back("frame " + std::to_string(frame.Number) + " cell " + std::to_string(column) +
                                          "," + std::to_string(row) + ": " + Describe(a) + ", drawn whole " +
                                          Describe(b));
                }
            }
        }
        ++FramesCompared;
    }
    void PollInput(std::vector<host::HostKey>&) override {}
    bool ProgramEnded(const host::Frame&) override { return true; }

    std::vector<std::string> Differences;
    int FramesCompared = 0;

private:
    ColourDepth Depth;
    TerminalCanvas Shown;
    test::VirtualTerminal Updated{Columns, Rows};
};

struct DepthCase {
    const char* Name;
    ColourDepth Depth;
};

class ScrollerInTerminal : public testing::TestWithParam<DepthCase> {};

// 100 frames: the scroller's dots, a cell to the left each frame, across the
// gradient of its rows, over the picture.
TEST_P(ScrollerInTerminal, EachFrameUpdatedShowsAsTheFrameDrawnWhole)
{
    UpdatedAndRedrawn terminals(GetParam().Depth);
    test::TestPc pc({{"PC_KEYS", "100:a"}}, false, &terminals);
    SetTextMode(3);
    ConsoleStart();
    SetUpScreen();
    GetFontPointer();
    BuildPositionTable();
    UncrunchScreen(AdvertPicture, FarPointer{ColourTextSegment, 0}, AdvertPictureLength);
    RunScroller();
    EXPECT_GE(terminals.FramesCompared, 90);
    for (const std::string& difference : terminals.Differences) {
        ADD_FAILURE() << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ScrollerInTerminal,
                         testing::Values(DepthCase{"TrueColour", ColourDepth::TrueColour},
                                         DepthCase{"Palette256", ColourDepth::Palette256},
                                         DepthCase{"Palette16", ColourDepth::Palette16}),
                         test::NamedBy<&DepthCase::Name>());

}  // namespace
