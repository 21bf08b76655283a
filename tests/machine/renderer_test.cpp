// The scanline renderer against VGA states built by hand.
#include <gtest/gtest.h>

#include <functional>

#include "machine/host/pc/render/scanline_renderer.h"
#include "tests/machine/vga_fixture.h"

namespace {

using host::Picture;
using host::ScanlineRenderer;
using host::VgaState;

using test::Mode13State;
using test::PutCell;
using test::PutPixel;
using test::RenderFrame;
using test::TextModeState;

constexpr uint32_t Black = 0x000000;
constexpr uint32_t Blue = 0x0000AA;
constexpr uint32_t Brown = 0xAA5500;
constexpr uint32_t LightGrey = 0xAAAAAA;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t BrightBlue = 0x5555FF;

// The dots of one cell's scanline, '#' for the foreground colour and '.' for the background.
std::string CellDots(const Picture& picture, int column, int line, uint32_t foreground, int cellWidth = 9)
{
    std::string dots;
    for (int dot = 0; dot < cellWidth; ++dot) {
        dots += picture.At(column * cellWidth + dot, line) == foreground ? '#' : '.';
    }
    return dots;
}

// The blocks of each line (Picture::ChangedBlocks) whose dots differ between
// two pictures of one size.
std::vector<uint32_t> DifferingBlocks(const Picture& before, const Picture& after)
{
    std::vector<uint32_t> blocks(static_cast<size_t>(after.Height), 0);
    for (int y = 0; y < after.Height; ++y) {
        for (int x = 0; x < after.Width; ++x) {
            if (before.At(x, y) != after.At(x, y)) {
                blocks[static_cast<size_t>(y)] |= 1u << (x / 32);
            }
        }
    }
    return blocks;
}

// `after` was drawn over `before`: it says so, unless the size or the width
// of the dots it keeps changed (then every dot counts as new), and its
// changed blocks hold every dot that differs; `exactly`: no other.
void ExpectChangesRecorded(const Picture& before, const Picture& after, bool exactly)
{
    EXPECT_NE(after.Drawing, before.Drawing);
    const bool sameSize =
        before.Width == after.Width && before.Height == after.Height && before.DotWidth == after.DotWidth;
    if (!sameSize) {
        EXPECT_EQ(after.DrawnOver, 0u);
        return;
    }
    EXPECT_EQ(after.DrawnOver, before.Drawing);
    const std::vector<uint32_t> differing = DifferingBlocks(before, after);
    for (int line = 0; line < after.Height; ++line) {
        const uint32_t recorded = after.ChangedBlocks[static_cast<size_t>(line)];
        const uint32_t differs = differing[static_cast<size_t>(line)];
        EXPECT_EQ(recorded & differs, differs) << "line " << line;
        if (exactly) {
            EXPECT_EQ(recorded, differs) << "line " << line;
        }
    }
}

TEST(ScanlineRendererTest, SizesThePictureForTheMode)
{
    VgaState eightDotCells = TextModeState();
    eightDotCells.Sequencer[SequencerRegister::ClockingMode] = 0x01;
    const struct {
        const char* Name;
        VgaState Vga;
        int Width;
        int DotWidth;  // mode 13h keeps its 320 pixels a line, each shown 2 dots wide
    } cases[] = {{"9-dot text", TextModeState(), 720, 1},
                 {"8-dot text", eightDotCells, 640, 1},
                 {"mode 13h", Mode13State(), 640, 2}};
    for (const auto& c : cases) {
        VgaState vga = c.Vga;
        const Picture picture = RenderFrame(vga);
        EXPECT_EQ(picture.Width, c.Width) << c.Name;
        EXPECT_EQ(picture.Height, 400) << c.Name;
        EXPECT_EQ(picture.DotWidth, c.DotWidth) << c.Name;
        EXPECT_EQ(picture.Dots.size(), static_cast<size_t>(c.Width / c.DotWidth) * 400) << c.Name;
    }
}

TEST(ScanlineRendererTest, DrawsRomGlyphRowsInForegroundAndBackground)
{
    VgaState vga = TextModeState();
    PutCell(vga, 0, 'A', 0x1F);       // white on blue
    PutCell(vga, 80 + 3, 'A', 0x1F);  // row 1, column 3
    const Picture picture = RenderFrame(vga);
    // 'A' of the VGA 8x16 font: rows 2-5 are 10h, 38h, 6Ch, C6h.
    EXPECT_EQ(CellDots(picture, 0, 0, White), ".........");
    EXPECT_EQ(CellDots(picture, 0, 2, White), "...#.....");
    EXPECT_EQ(CellDots(picture, 0, 3, White), "..###....");
    EXPECT_EQ(CellDots(picture, 0, 4, White), ".##.##...");
    EXPECT_EQ(CellDots(picture, 0, 5, White), "##...##..");
    EXPECT_EQ(picture.At(8, 5), Blue);
    EXPECT_EQ(CellDots(picture, 3, 16 + 5, White), "##...##..");
}

TEST(ScanlineRendererTest, NinthDotCopiesTheEighthOnlyForLineGraphicsCharacters)
{
    const struct {
        uint8_t Character;
        bool LineGraphics;
        uint8_t GlyphRow;
        char NinthDot;
    } cases[] = {
        {0xC0, true, 0xFF, '#'}, {0xDF, true, 0xFF, '#'},  {0xC4, true, 0x01, '#'},
        {0xC4, true, 0xFE, '.'}, {0xBF, true, 0xFF, '.'},  {0xE0, true, 0xFF, '.'},
        {0x41, true, 0xFF, '.'}, {0xC0, false, 0xFF, '.'}, {0xDB, false, 0xFF, '.'},
    };
    for (const auto& c : cases) {
        VgaState vga = TextModeState();
        if (!c.LineGraphics) {
            vga.Attribute[AttributeRegister::ModeControl] &= ~0x04;
        }
        vga.Planes[2][c.Character * 32 + 7] = c.GlyphRow;
        PutCell(vga, 5, c.Character, 0x07);
        const Picture picture = RenderFrame(vga);
        const std::string dots = CellDots(picture, 5, 7, LightGrey);
        EXPECT_EQ(dots[8], c.NinthDot) << std::hex << int{c.Character} << " line graphics " << c.LineGraphics;
        EXPECT_EQ(dots[7], (c.GlyphRow & 1) ? '#' : '.');
    }
}

TEST(ScanlineRendererTest, EightDotCellsSitEightDotsApart)
{
    VgaState vga = TextModeState();
    vga.Sequencer[SequencerRegister::ClockingMode] = 0x01;
    vga.Planes[2][0xDB * 32] = 0xFF;
    PutCell(vga, 1, 0xDB, 0x07);
    const Picture picture = RenderFrame(vga);
    EXPECT_EQ(CellDots(picture, 0, 0, LightGrey, 8), "........");
    EXPECT_EQ(CellDots(picture, 1, 0, LightGrey, 8), "########");
    EXPECT_EQ(CellDots(picture, 2, 0, LightGrey, 8), "........");
}

TEST(ScanlineRendererTest, BlinkingCharactersShowAsBackgroundInTheOffHalfOfThe32FrameCycle)
{
    const struct {
        uint8_t Attribute;
        bool BlinkEnabled;
        uint64_t Frame;
        uint32_t GlyphDot;
        uint32_t BackgroundDot;
    } cases[] = {
        {0x87, true, 0, LightGrey, Black},
        {0x87, true, 15, LightGrey, Black},
        {0x87, true, 16, Black, Black},
        {0x87, true, 31, Black, Black},
        {0x87, true, 32, LightGrey, Black},
        {0x07, true, 16, LightGrey, Black},
        {0x97, true, 16, Blue, Blue},            // background bits 4-6 only
        {0x87, false, 16, LightGrey, 0x555555},  // bit 7 brightens the background
        {0x97, false, 16, LightGrey, BrightBlue},
    };
    for (const auto& c : cases) {
        VgaState vga = TextModeState();
        if (!c.BlinkEnabled) {
            vga.Attribute[AttributeRegister::ModeControl] &= ~0x08;
        }
        PutCell(vga, 0, 0xDB, c.Attribute);  // full block: every dot is glyph
        PutCell(vga, 1, ' ', c.Attribute);
        const Picture picture = RenderFrame(vga, c.Frame);
        EXPECT_EQ(picture.At(0, 0), c.GlyphDot) << std::hex << int{c.Attribute} << " frame " << std::dec << c.Frame;
        EXPECT_EQ(picture.At(9, 0), c.BackgroundDot)
            << std::hex << int{c.Attribute} << " frame " << std::dec << c.Frame;
    }
}

TEST(ScanlineRendererTest, CursorCoversItsLinesInTheCellForegroundAndBlinksEvery8Frames)
{
    const struct {
        uint8_t Start;
        uint8_t End;
        uint64_t Frame;
        const char* Lines;  // scanlines 0-15 of the cursor cell: '#' cursor, '.' none
    } cases[] = {
        {0x0D, 0x0E, 0, ".............##."},  {0x0D, 0x0E, 7, ".............##."},  {0x0D, 0x0E, 8, "................"},
        {0x0D, 0x0E, 15, "................"}, {0x0D, 0x0E, 16, ".............##."}, {0x00, 0x0F, 0, "################"},
        {0x06, 0x06, 0, "......#........."},  {0x2D, 0x0E, 0, "................"},  // bit 5: off
        {0x0E, 0x0D, 0, "................"},                                        // start after end: none
    };
    for (const auto& c : cases) {
        VgaState vga = TextModeState();
        vga.Crtc[CrtcRegister::CursorStart] = c.Start;
        vga.Crtc[CrtcRegister::CursorEnd] = c.End;
        PutCell(vga, 80 + 2, ' ', 0x1E);  // yellow on blue, at cell 82
        PutCell(vga, 80 + 3, ' ', 0x1E);
        const Picture picture = RenderFrame(vga, c.Frame, 82);
        std::string lines;
        for (int scan = 0; scan < 16; ++scan) {
            lines += picture.At(2 * 9 + 3, 16 + scan) == 0xFFFF55 ? '#' : '.';
            EXPECT_EQ(picture.At(3 * 9 + 3, 16 + scan), Blue) << "the next cell has no cursor";
        }
        EXPECT_EQ(lines, c.Lines) << "start " << int{c.Start} << " end " << int{c.End} << " frame " << c.Frame;
    }
}

TEST(ScanlineRendererTest, StartAddressAndRowPitchPlaceTheCells)
{
    VgaState vga = TextModeState();
    vga.Crtc[CrtcRegister::StartAddressHigh] = 0x01;  // start at cell 100h
    vga.Crtc[CrtcRegister::StartAddressLow] = 0x00;
    PutCell(vga, 0x100 + 80 * 2 + 4, 0xDB, 0x0F);
    const Picture picture = RenderFrame(vga);
    EXPECT_EQ(picture.At(4 * 9, 2 * 16 + 8), White);
    EXPECT_EQ(picture.At(4 * 9, 0), Black);
}

TEST(ScanlineRendererTest, TextColoursGoThroughPaletteRegistersDacMaskAndDac)
{
    const struct {
        const char* Name;
        void (*Change)(VgaState&);
        uint8_t Colour;
        uint32_t Rgb;
    } cases[] = {
        {"colour 6 is DAC 14h, brown", [](VgaState&) {}, 6, Brown},
        {"colour 9 is DAC 39h", [](VgaState&) {}, 9, BrightBlue},
        {"palette register changed", [](VgaState& vga) { vga.Attribute[9] = 0x04; }, 9, 0xAA0000},
        {"DAC entry changed",
         [](VgaState& vga) {
             vga.Dac[0x39] = {63, 0, 63};
         },
         9, 0xFF00FF},
        {"DAC mask", [](VgaState& vga) { vga.DacMask = 0x0F; }, 15, 0xAAAAFF},  // 3Fh & 0Fh = DAC 0Fh
        {"colour select bits 6-7",
         [](VgaState& vga) {
             vga.Attribute[AttributeRegister::ColourSelect] = 0x04;
             vga.Dac[0x41] = {1, 2, 3};
         },
         1, 0x04080C},
        {"colour select bits 4-5 with mode control bit 7",
         [](VgaState& vga) {
             vga.Attribute[AttributeRegister::ModeControl] |= 0x80;
             vga.Attribute[AttributeRegister::ColourSelect] = 0x01;
         },
         1, 0x0055AA},  // DAC 11h
        {"colour plane enable", [](VgaState& vga) { vga.Attribute[AttributeRegister::ColourPlaneEnable] = 0x03; }, 14,
         0x00AA00},  // colour 14 & 3 = 2
    };
    for (const auto& c : cases) {
        VgaState vga = TextModeState();
        c.Change(vga);
        PutCell(vga, 0, 0xDB, c.Colour);
        const Picture picture = RenderFrame(vga);
        EXPECT_EQ(picture.At(0, 0), c.Rgb) << c.Name;
    }
}

TEST(ScanlineRendererTest, DacChangeBetweenLinesShowsFromTheNextLine)
{
    VgaState vga = TextModeState();
    PutCell(vga, 0, ' ', 0x10);
    const Picture picture = RenderFrame(vga, 0, 0xFFFF, [](int line, VgaState& state) {
        if (line == 5) {
            state.Dac[1] = {63, 0, 0};
        }
    });
    EXPECT_EQ(picture.At(0, 4), Blue);
    EXPECT_EQ(picture.At(0, 5), 0xFF0000);
    EXPECT_EQ(picture.At(0, 15), 0xFF0000);
}

TEST(ScanlineRendererTest, Mode13PixelsAreTwoDotsWideAndTwoLinesHigh)
{
    VgaState vga = Mode13State();
    vga.Dac[0x20] = {0, 0, 63};
    vga.Dac[0x28] = {63, 0, 0};
    vga.Dac[31] = {63, 63, 63};
    const struct {
        int X;
        int Y;
        uint8_t Colour;
        uint32_t Rgb;
    } pixels[] = {{0, 0, 15, White},   {1, 0, 1, Blue},        {2, 0, 31, White},
                  {3, 0, 6, Brown},    {4, 0, 0x28, 0xFF0000}, {319, 0, 9, BrightBlue},
                  {0, 1, 4, 0xAA0000}, {319, 199, 15, White},  {160, 100, 0x20, 0x0000FF}};
    for (const auto& p : pixels) {
        PutPixel(vga, p.X, p.Y, p.Colour);
    }
    const Picture picture = RenderFrame(vga);
    for (const auto& p : pixels) {
        for (int dot = 0; dot < 4; ++dot) {
            EXPECT_EQ(picture.At(2 * p.X + dot % 2, 2 * p.Y + dot / 2), p.Rgb) << p.X << "," << p.Y << " dot " << dot;
        }
    }
    EXPECT_EQ(picture.At(2 * 5, 0), Black);
    EXPECT_EQ(picture.At(0, 4), Black);
}

TEST(ScanlineRendererTest, Mode13DacMaskAndMidFrameDacChange)
{
    VgaState vga = Mode13State();
    for (int x = 0; x < 320; ++x) {
        for (int y = 0; y < 200; ++y) {
            PutPixel(vga, x, y, 0x11);
        }
    }
    const Picture picture = RenderFrame(vga, 0, 0, [](int line, VgaState& state) {
        if (line == 100) {
            state.Dac[0x11] = {63, 63, 0};
        }
        if (line == 200) {
            state.DacMask = 0x01;  // 11h & 01h = DAC 1
        }
    });
    EXPECT_EQ(picture.At(0, 99), 0x0055AA);
    EXPECT_EQ(picture.At(639, 100), 0xFFFF00);
    EXPECT_EQ(picture.At(0, 200), Blue);
}

// Each row shows on two lines; a pixel or a DAC entry changed as the beam
// is between them shows on the second alone, in a picture drawn afresh and
// in one drawn over the last, and on both in the frame after.
TEST(ScanlineRendererTest, Mode13ChangeBetweenTheTwoLinesOfARowShowsOnTheSecond)
{
    VgaState vga = Mode13State();
    for (auto& plane : vga.Planes) {
        std::fill(plane.begin(), plane.end(), 0);  // no text left in the planes: black rows
    }
    PutPixel(vga, 200, 50, 1);
    PutPixel(vga, 10, 150, 2);
    const auto changeMidRow = [](int line, VgaState& state) {
        if (line == 101) {
            PutPixel(state, 200, 50, 4);
        }
        if (line == 301) {
            state.Dac[2] = {63, 63, 0};
        }
    };
    ScanlineRenderer renderer;
    Picture redrawn;
    const auto draw = [&](const std::function<void(int, VgaState&)>& beforeLine) {
        renderer.BeginFrame(vga, redrawn);
        for (int line = 0; line < 400; ++line) {
            if (beforeLine) {
                beforeLine(line, vga);
            }
            renderer.RenderLine(vga, line, 0, 0xFFFF, redrawn);
        }
    };
    VgaState freshState = vga;
    const Picture fresh = RenderFrame(freshState, 0, 0xFFFF, changeMidRow);
    draw({});
    draw(changeMidRow);
    const Picture* const pictures[] = {&fresh, &redrawn};
    for (const Picture* picture : pictures) {
        EXPECT_EQ(picture->At(400, 100), Blue);
        EXPECT_EQ(picture->At(401, 101), 0xAA0000u);
        EXPECT_EQ(picture->At(20, 300), 0x00AA00u);  // DAC 2 as the palette has it
        EXPECT_EQ(picture->At(21, 301), 0xFFFF00u);
        // Each line repeats the one above (the rows are black but for a pixel
        // in rows 50 and 150), but for the first, the first lines of those
        // rows and of the rows after them, and the two changed as the beam
        // passed between a row's lines.
        for (int line = 0; line < 400; ++line) {
            const bool differs =
                line == 0 || line == 100 || line == 101 || line == 102 || line == 300 || line == 301 || line == 302;
            EXPECT_EQ(picture->RepeatsTheLineAbove(line), !differs) << line;
        }
    }
    draw({});
    EXPECT_EQ(redrawn.At(400, 100), 0xAA0000u);
    EXPECT_EQ(redrawn.At(20, 300), 0xFFFF00u);
}

TEST(ScanlineRendererTest, LinesOutsideThePictureAreIgnored)
{
    const VgaState vga = TextModeState();
    ScanlineRenderer renderer;
    Picture picture;
    renderer.BeginFrame(vga, picture);
    renderer.RenderLine(vga, -1, 0, 0, picture);
    renderer.RenderLine(vga, 400, 0, 0, picture);
    EXPECT_EQ(picture.Dots.size(), 720u * 400u);
}

TEST(ScanlineRendererTest, ModeChangeMidFrameKeepsToThePictureWidth)
{
    VgaState vga = TextModeState();
    for (int cell = 0; cell < 80 * 25; ++cell) {
        PutCell(vga, cell, 0xDB, 0x0F);
    }
    ScanlineRenderer renderer;
    Picture picture;
    renderer.BeginFrame(vga, picture);
    renderer.RenderLine(vga, 0, 0, 0xFFFF, picture);
    vga.Sequencer[SequencerRegister::ClockingMode] = 0x01;  // 8-dot cells in a 720-dot picture
    renderer.RenderLine(vga, 1, 0, 0xFFFF, picture);
    EXPECT_EQ(picture.At(719, 0), White);  // the 9th dot of a full block
    EXPECT_EQ(picture.At(639, 1), White);
    EXPECT_EQ(picture.At(640, 1), Black);
    EXPECT_EQ(picture.At(719, 1), Black);
}

// A picture drawn over again frame after frame skips the lines whose inputs
// have not changed: whatever changes between two frames must still show, as in
// a picture drawn afresh.
TEST(ScanlineRendererTest, RedrawnPictureShowsEveryChangeAFreshOneShows)
{
    struct Change {
        const char* What;
        std::function<void(VgaState&)> Apply;
        uint64_t Frame;
        uint16_t Cursor;
    };
    const Change changes[] = {
        {"nothing", [](VgaState&) {}, 0, 0xFFFF},
        {"a character", [](VgaState& vga) { PutCell(vga, 81, 'B', 0x1E); }, 0, 0xFFFF},
        {"an attribute", [](VgaState& vga) { PutCell(vga, 81, 'B', 0x9E); }, 0, 0xFFFF},
        {"the blink phase", [](VgaState&) {}, 16, 0xFFFF},
        {"the cursor's cell", [](VgaState&) {}, 16, 81},
        {"the cursor's blink", [](VgaState&) {}, 24, 81},
        {"a glyph row",
         [](VgaState& vga) {
             vga.Planes[2]['A' * 32 + 3] ^= 0xFF;
             vga.NoteWrite(2, 'A' * 32 + 3);
         },
         24, 81},
        {"the cursor to another row", [](VgaState&) {}, 24, 0},
        {"the blinking cell no longer blinking", [](VgaState& vga) { PutCell(vga, 81, 'B', 0x1E); }, 24, 0},
        {"the blink phase again", [](VgaState&) {}, 40, 0},
        {"a DAC entry",
         [](VgaState& vga) {
             vga.Dac[1] = {63, 0, 0};
         },
         40, 81},
        {"a palette register", [](VgaState& vga) { vga.Attribute[14] = 0x04; }, 40, 81},
        {"the cell width", [](VgaState& vga) { vga.Sequencer[SequencerRegister::ClockingMode] = 0x01; }, 40, 81},
    };
    VgaState vga = TextModeState();
    PutCell(vga, 0, 'A', 0x1E);
    PutCell(vga, 81, 0xC4, 0x1E);
    ScanlineRenderer renderer;
    Picture redrawn;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        change.Apply(vga);
        const Picture before = redrawn;
        renderer.BeginFrame(vga, redrawn);
        for (int line = 0; line < 400; ++line) {
            renderer.RenderLine(vga, line, change.Frame, change.Cursor, redrawn);
        }
        const Picture fresh = RenderFrame(vga, change.Frame, change.Cursor);
        ASSERT_EQ(redrawn.Width, fresh.Width);
        EXPECT_TRUE(redrawn.Dots == fresh.Dots);
        ExpectChangesRecorded(before, redrawn, false);
    }
}

// A one-cell change of a text row is a change of the blocks that hold the
// cell's dots, in the lines of its row alone: cell 81 is row 1, column 1,
// dots 9-17 of lines 16-31, all in block 0; a blank turned into a full block
// changes every one of those lines.
TEST(ScanlineRendererTest, RedrawnTextRecordsTheBlocksOfTheChangedCell)
{
    VgaState vga = TextModeState();
    PutCell(vga, 81, ' ', 0x1E);
    ScanlineRenderer renderer;
    Picture picture;
    const auto draw = [&] {
        renderer.BeginFrame(vga, picture);
        for (int line = 0; line < 400; ++line) {
            renderer.RenderLine(vga, line, 0, 0xFFFF, picture);
        }
    };
    draw();
    PutCell(vga, 81, 0xDB, 0x1E);
    draw();
    for (int line = 0; line < 400; ++line) {
        EXPECT_EQ(picture.ChangedBlocks[line], line / 16 == 1 ? 0x1u : 0u) << "line " << line;
    }
}

// The same for mode 13h, where a line is drawn again only in the blocks whose
// palette indexes changed, unless its place or the colours did; among the
// changes the frames where the mode changes, part way down the screen too.
TEST(ScanlineRendererTest, RedrawnMode13ShowsEveryChangeAFreshOneShows)
{
    struct Change {
        const char* What;
        std::function<void(VgaState&)> Apply;
        std::function<void(int line, VgaState&)> BeforeLine;
        bool OnlyTheDotsThatDiffer;  // else the blocks that changed may be more
    };
    const auto toMode13 = [](VgaState& vga) {
        test::LoadRegisters(vga, host::Graphics256Registers);
        std::copy_n(host::Graphics256Palette.begin(), 16, vga.Dac.begin());
    };
    const Change changes[] = {
        {"nothing", [](VgaState&) {}, {}, true},
        {"one pixel", [](VgaState& vga) { PutPixel(vga, 17, 50, 4); }, {}, true},
        {"a pixel at each end of a row",
         [](VgaState& vga) {
             PutPixel(vga, 0, 60, 9);
             PutPixel(vga, 319, 60, 9);
         },
         {},
         true},
        {"a pixel stored again as it was", [](VgaState& vga) { PutPixel(vga, 17, 50, 4); }, {}, true},
        {"a pixel changed as the beam passes its row",
         {},
         [](int line, VgaState& vga) {
             if (line == 101) {
                 PutPixel(vga, 200, 50, 2);  // line 100 shows row 50 before, line 101 after
             }
         },
         true},
        // Each line its own row, so that no line repeats the one above, then back.
        {"rows one line high", [](VgaState& vga) { vga.Crtc[CrtcRegister::MaximumScanLine] &= 0xE0; }, {}, false},
        {"one pixel in rows one line high", [](VgaState& vga) { PutPixel(vga, 30, 77, 5); }, {}, true},
        {"rows two lines high again",
         [](VgaState& vga) { vga.Crtc[CrtcRegister::MaximumScanLine] |= 0x01; },
         {},
         false},
        {"a DAC entry",
         [](VgaState& vga) {
             vga.Dac[4] = {63, 0, 63};
         },
         {},
         false},
        {"a DAC entry between the two lines of a row",
         {},
         [](int line, VgaState& vga) {
             if (line == 295) {
                 vga.Dac[147] = {0, 63, 0};  // the pixel at 147,147: line 294 shows it before, line 295 after
             }
         },
         false},
        {"the DAC mask part way down",
         {},
         [](int line, VgaState& vga) {
             if (line == 300) {
                 vga.DacMask = 0x0F;
             }
         },
         false},
        {"the start address",
         [](VgaState& vga) {
             vga.DacMask = 0xFF;
             vga.Crtc[CrtcRegister::StartAddressLow] = 80;  // one row down: 320 bytes, counted in doublewords
         },
         {},
         false},
        {"back to text", [](VgaState& vga) { test::LoadRegisters(vga, host::ColourTextRegisters); }, {}, false},
        {"mode 13h from line 200",
         {},
         [&](int line, VgaState& vga) {
             if (line == 200) {
                 toMode13(vga);
             }
         },
         false},
        {"text again for a whole frame",
         [](VgaState& vga) { test::LoadRegisters(vga, host::ColourTextRegisters); },
         {},
         false},
        // The registers alone, so that the text lines' colours stay as they were.
        {"mode 13h's registers from line 200",
         {},
         [](int line, VgaState& vga) {
             if (line == 200) {
                 test::LoadRegisters(vga, host::Graphics256Registers);
             }
         },
         false},
        {"text once more for a whole frame",
         [](VgaState& vga) { test::LoadRegisters(vga, host::ColourTextRegisters); },
         {},
         false},
        {"mode 13h for a whole frame", toMode13, {}, false},
        {"text from line 100",
         {},
         [](int line, VgaState& vga) {
             if (line == 100) {
                 test::LoadRegisters(vga, host::ColourTextRegisters);
             }
         },
         false},
        {"mode 13h again for a whole frame", toMode13, {}, false},
        {"one pixel after the mode changes", [](VgaState& vga) { PutPixel(vga, 100, 120, 14); }, {}, true},
    };
    VgaState vga = Mode13State();
    for (int x = 0; x < 320; x += 7) {
        PutPixel(vga, x, x % 200, static_cast<uint8_t>(x));
    }
    ScanlineRenderer renderer;
    Picture redrawn;
    renderer.BeginFrame(vga, redrawn);
    for (int line = 0; line < 400; ++line) {
        renderer.RenderLine(vga, line, 0, 0xFFFF, redrawn);
    }
    EXPECT_EQ(redrawn.DrawnOver, 0u);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        if (change.Apply) {
            change.Apply(vga);
        }
        VgaState freshState = vga;
        const Picture fresh = RenderFrame(freshState, 0, 0xFFFF, change.BeforeLine);
        const Picture before = redrawn;
        renderer.BeginFrame(vga, redrawn);
        for (int line = 0; line < 400; ++line) {
            if (change.BeforeLine) {
                change.BeforeLine(line, vga);
            }
            renderer.RenderLine(vga, line, 0, 0xFFFF, redrawn);
        }
        ASSERT_EQ(redrawn.Width, fresh.Width);
        EXPECT_TRUE(redrawn.Dots == fresh.Dots);
        ExpectChangesRecorded(before, redrawn, change.OnlyTheDotsThatDiffer);
    }
}

}  // namespace
