#include "machine/host/terminal/half_block_canvas.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/machine/vga_fixture.h"
#include "tests/support/case_name.h"

namespace {

using host::HalfBlockCanvas;
using host::Picture;
using host::ScanlineRenderer;
using host::TerminalCanvas;
using host::TerminalCell;
using host::VgaState;

// A canvas of its own, so every dot is worked out.
TerminalCanvas FreshHalfBlocks(const Picture& picture, int terminalColumns, int terminalRows)
{
    HalfBlockCanvas canvas;
    return canvas.Update(picture, terminalColumns, terminalRows);
}

Picture Filled(int width, int height, uint32_t rgb)
{
    return Picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, rgb)};
}

struct SizeCase {
    int TerminalColumns;
    int TerminalRows;
    int Columns;
    int Rows;
};

class HalfBlockSize : public testing::TestWithParam<SizeCase> {};

// 4:3 in square half-cell pixels, as large as the terminal holds.
TEST_P(HalfBlockSize, IsTheLargestFourByThreeThatFits)
{
    const SizeCase& size = GetParam();
    const TerminalCanvas canvas = FreshHalfBlocks(Filled(640, 400, 0), size.TerminalColumns, size.TerminalRows);
    EXPECT_EQ(canvas.Columns, size.Columns);
    EXPECT_EQ(canvas.Rows, size.Rows);
}

INSTANTIATE_TEST_SUITE_P(Terminals, HalfBlockSize,
                         testing::Values(SizeCase{80, 24, 64, 24},        // rows limit
                                         SizeCase{80, 60, 80, 30},        // columns limit
                                         SizeCase{300, 200, 298, 112},    // wide: 4:3 kept
                                         SizeCase{2000, 2000, 533, 200},  // never more pixels than the picture
                                         SizeCase{1, 1, 0, 0}),           // nothing fits
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::to_string(info.param.TerminalColumns) + "x" +
                                    std::to_string(info.param.TerminalRows);
                         });

TEST(HalfBlockCanvasTest, UpperPixelIsForegroundLowerIsBackground)
{
    Picture picture = Filled(640, 400, 0x0000FF);
    std::fill(picture.Dots.begin(), picture.Dots.begin() + 640 * 200, 0xFF0000);
    const TerminalCanvas canvas = FreshHalfBlocks(picture, 8, 3);  // 8x6 pixels
    ASSERT_EQ(canvas.Rows, 3);
    for (int column = 0; column < 8; ++column) {
        const TerminalCell& middle = canvas.At(column, 1);
        EXPECT_EQ(middle.Character, 0xDF);
        EXPECT_EQ(middle.Foreground, 0xFF0000u);
        EXPECT_EQ(middle.Background, 0x0000FFu);
    }
}

// A lone bright dot still shows, dimmed by the dots it shares a pixel with,
// rather than falling between the sample points.
TEST(HalfBlockCanvasTest, PixelsAverageTheDotsTheyCover)
{
    Picture picture = Filled(640, 400, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            picture.Dots[static_cast<size_t>(y) * 640 + x] = 0xFFFFFF;
        }
    }
    const TerminalCanvas canvas = FreshHalfBlocks(picture, 80, 30);  // 80x60 pixels of 8x6.66 dots
    const uint32_t corner = canvas.At(0, 0).Foreground;
    EXPECT_GT(corner & 0xFF, 0u);
    EXPECT_LT(corner & 0xFF, 0xFFu);
    EXPECT_EQ(canvas.At(1, 0).Foreground, 0u);
}

// Each pixel's colour as the mean of the dots it covers, worked out from the
// dots alone: pixel (x, y) of a WxH canvas covers dots [x*640/W, (x+1)*640/W)
// of lines [y*400/H, (y+1)*400/H).
uint32_t MeanOfDots(const Picture& picture, int x, int y, int width, int height)
{
    uint32_t sums[3] = {0, 0, 0};
    int count = 0;
    for (int line = y * picture.Height / height; line < (y + 1) * picture.Height / height; ++line) {
        for (int dot = x * picture.Width / width; dot < (x + 1) * picture.Width / width; ++dot) {
            const uint32_t rgb = picture.At(dot, line);
            sums[0] += rgb >> 16;
            sums[1] += (rgb >> 8) & 0xFF;
            sums[2] += rgb & 0xFF;
            ++count;
        }
    }
    return (sums[0] / count) << 16 | (sums[1] / count) << 8 | sums[2] / count;
}

// Mode 13h keeps 320 dots a line, each shown two wide: at any terminal size,
// and so wherever a pixel's edge cuts a wide dot in two, the canvas is the one
// of the 640 dots they stand for.
TEST(HalfBlockCanvasTest, WideDotsAverageAsTheDotsTheyStandFor)
{
    Picture kept = Filled(320, 400, 0);
    for (size_t i = 0; i < kept.Dots.size(); ++i) {
        kept.Dots[i] = static_cast<uint32_t>(i * 0x01F3A7u) & 0xFFFFFF;
    }
    kept.Width = 640;
    kept.DotWidth = 2;
    const Picture every = host::EveryDisplayedDot(kept);
    const struct {
        int Columns;
        int Rows;
    } terminals[] = {{100, 52}, {80, 25}, {163, 60}, {57, 30}, {200, 120}};
    for (const auto& terminal : terminals) {
        const TerminalCanvas fromKept = FreshHalfBlocks(kept, terminal.Columns, terminal.Rows);
        const TerminalCanvas fromEvery = FreshHalfBlocks(every, terminal.Columns, terminal.Rows);
        ASSERT_GT(fromEvery.Columns, 0);
        EXPECT_EQ(fromKept.Columns, fromEvery.Columns);
        EXPECT_TRUE(fromKept.Cells == fromEvery.Cells) << terminal.Columns << "x" << terminal.Rows;
    }
}

struct BetweenLinesCase {
    const char* Name;
    std::function<void(VgaState&)> Change;  // between the two lines of each doubled row
};

class BetweenTheLines : public testing::TestWithParam<BetweenLinesCase> {};

// Mode 13h draws each row twice, and the second line takes its first's sums
// where their keys match; where the beam's second line differs (a DAC entry or a pixel written
// as it passes), each pixel is still the mean of the dots it covers.
TEST_P(BetweenTheLines, EveryPixelIsTheMeanOfItsDots)
{
    VgaState vga = test::Mode13State();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            test::PutPixel(vga, x, y, static_cast<uint8_t>(x + y));
        }
    }
    ScanlineRenderer renderer;
    Picture picture;
    renderer.BeginFrame(vga, picture);
    for (int line = 0; line < 400; ++line) {
        if (line % 2 == 1) {
            GetParam().Change(vga);
        }
        renderer.RenderLine(vga, line, 0, 0xFFFF, picture);
    }
    const TerminalCanvas canvas = FreshHalfBlocks(picture, 100, 52);  // 98x74 pixels
    ASSERT_EQ(canvas.Columns, 98);
    ASSERT_EQ(canvas.Rows, 37);
    for (int y = 0; y < 74; ++y) {
        for (int x = 0; x < 98; ++x) {
            const TerminalCell& cell = canvas.At(x, y / 2);
            ASSERT_EQ(y % 2 == 0 ? cell.Foreground : cell.Background, MeanOfDots(picture, x, y, 98, 74))
                << "pixel " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mode13h, BetweenTheLines,
                         testing::Values(BetweenLinesCase{"Nothing", [](VgaState&) {}},
                                         BetweenLinesCase{"DacEntries",
                                                          [](VgaState& vga) {
                                                              for (auto& entry : vga.Dac) {
                                                                  entry.Red =
                                                                      static_cast<uint8_t>((entry.Red + 7) % 64);
                                                              }
                                                          }},
                                         BetweenLinesCase{"Pixels",
                                                          [](VgaState& vga) {
                                                              for (int y = 0; y < 200; ++y) {
                                                                  test::PutPixel(vga, (y * 7) % 320, y, 0x0F);
                                                              }
                                                          }}),
                         test::NamedBy<&BetweenLinesCase::Name>());

// A canvas kept from frame to frame works out again only the pixels whose
// dots changed: after every frame it shows what a canvas made afresh shows,
// through frames it was not asked for, a resized terminal and mode changes.
TEST(HalfBlockCanvasTest, KeptFromFrameToFrameItShowsWhatAFreshOneShows)
{
    struct Frame {
        const char* What;
        std::function<void(VgaState&)> Change;
        bool Shown;
        int TerminalColumns;
        int TerminalRows;
    };
    const auto pixels = [](int y, uint8_t colour) {
        return [y, colour](VgaState& vga) {
            for (int x = 0; x < 320; x += 37) {
                test::PutPixel(vga, x, y, colour);
            }
        };
    };
    const Frame frames[] = {
        {"the first", [](VgaState&) {}, true, 100, 52},
        {"a few pixels of one row", pixels(20, 15), true, 100, 52},
        {"pixels of a row in a frame not shown", pixels(150, 4), false, 100, 52},
        {"pixels of another row", pixels(199, 2), true, 100, 52},
        {"nothing", [](VgaState&) {}, true, 100, 52},
        {"a resized terminal", pixels(0, 9), true, 80, 30},
        {"text mode", [](VgaState& vga) { test::LoadRegisters(vga, host::ColourTextRegisters); }, true, 80, 30},
        {"mode 13h again", [](VgaState& vga) { test::LoadRegisters(vga, host::Graphics256Registers); }, true, 80, 30},
        {"a DAC entry",
         [](VgaState& vga) {
             vga.Dac[15] = {63, 0, 0};
         },
         true, 80, 30},
    };
    VgaState vga = test::Mode13State();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            test::PutPixel(vga, x, y, static_cast<uint8_t>((x / 3) ^ y));
        }
    }
    ScanlineRenderer renderer;
    Picture picture;
    HalfBlockCanvas kept;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.What);
        frame.Change(vga);
        renderer.BeginFrame(vga, picture);
        for (int line = 0; line < 400; ++line) {
            renderer.RenderLine(vga, line, 0, 0xFFFF, picture);
        }
        kept.Note(picture);
        if (frame.Shown) {
            const TerminalCanvas& canvas = kept.Update(picture, frame.TerminalColumns, frame.TerminalRows);
            EXPECT_TRUE(canvas == FreshHalfBlocks(picture, frame.TerminalColumns, frame.TerminalRows));
        }
    }
}

}  // namespace
