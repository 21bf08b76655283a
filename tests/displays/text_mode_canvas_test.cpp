#include "machine/host/terminal/text_mode_canvas.h"

#include <gtest/gtest.h>

#include "machine/host/pc/scanline_renderer.h"
#include "tests/machine/vga_fixture.h"

namespace {

using host::DacTo8Bit;
using host::Picture;
using host::ScanlineRenderer;
using host::TerminalCanvas;
using host::TerminalCell;
using host::VgaState;

uint32_t Rgb(const DacColour& colour)
{
    return uint32_t{DacTo8Bit(colour.Red)} << 16 | uint32_t{DacTo8Bit(colour.Green)} << 8 | DacTo8Bit(colour.Blue);
}

// Colour text as the video BIOS sets it up (cursor off), drawn by the
// scanline renderer as the beam would, so the canvas reads real dots.
class TextModeCanvasTest : public ::testing::Test {
protected:
    void SetUpMode(int cellHeight)
    {
        vga = cellHeight == 16 ? test::TextModeState() : test::Text80x50State();
        vga.Crtc[CrtcRegister::CursorStart] = 0x20;
    }
    void Put(int column, int row, uint8_t character, uint8_t attribute)
    {
        test::PutCell(vga, row * 80 + column, character, attribute);
    }
    // Lines [changeFrom, changeTo) are drawn with DAC colour 1 as `changed`.
    Picture Draw(uint64_t frame = 0, int changeFrom = 0, int changeTo = 0, DacColour changed = {})
    {
        Picture picture;
        ScanlineRenderer renderer;
        renderer.BeginFrame(vga, picture);
        const DacColour normal = vga.Dac[1];
        for (int line = 0; line < 400; ++line) {
            vga.Dac[1] = line >= changeFrom && line < changeTo ? changed : normal;
            renderer.RenderLine(vga, line, frame, 0xFFFF, picture);
        }
        vga.Dac[1] = normal;
        return picture;
    }
    uint32_t Colour(int index) const { return Rgb(vga.Dac[vga.Attribute[index]]); }

    VgaState vga;
};

TEST_F(TextModeCanvasTest, EachCellGetsItsCharacterAndTheColoursItsDotsShow)
{
    SetUpMode(16);
    struct Case {
        uint8_t Character;
        uint8_t Attribute;
        int Foreground;
        int Background;
    };
    const Case cases[] = {
        {'A', 0x1F, 15, 1},    // a letter
        {' ', 0x1F, 1, 1},     // a blank shows its background only
        {0xDB, 0x4E, 14, 14},  // a full block its foreground only
        {0xDF, 0x2C, 12, 2},   // the upper half block: foreground above, background below
        {0xB0, 0x35, 5, 3},    // a light shade
    };
    for (int i = 0; i < 5; ++i) {
        Put(i, 2, cases[i].Character, cases[i].Attribute);
    }
    const TerminalCanvas canvas = TextModeCanvas(vga, Draw());
    ASSERT_EQ(canvas.Columns, 80);
    ASSERT_EQ(canvas.Rows, 25);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TerminalCell& cell = canvas.At(i, 2);
        EXPECT_EQ(cell.Character, cases[i].Character);
        EXPECT_EQ(cell.Foreground, Colour(cases[i].Foreground));
        EXPECT_EQ(cell.Background, Colour(cases[i].Background));
    }
}

// A palette change while the beam is on row 5 shows on row 5 alone.
TEST_F(TextModeCanvasTest, RowsShowTheColoursTheBeamDrewThemIn)
{
    SetUpMode(16);
    for (int row = 4; row <= 6; ++row) {
        Put(0, row, 'X', 0x1F);
    }
    const DacColour band{63, 63, 0};
    const TerminalCanvas canvas = TextModeCanvas(vga, Draw(0, 5 * 16, 6 * 16, band));
    EXPECT_EQ(canvas.At(0, 4).Background, Colour(1));
    EXPECT_EQ(canvas.At(0, 5).Background, Rgb(band));
    EXPECT_EQ(canvas.At(0, 6).Background, Colour(1));
}

TEST_F(TextModeCanvasTest, BlinkingCharacterInItsOffPhaseShowsAsBackground)
{
    SetUpMode(16);
    Put(0, 0, 'B', 0x9F);
    const TerminalCanvas on = TextModeCanvas(vga, Draw(0));
    const TerminalCanvas off = TextModeCanvas(vga, Draw(16));
    EXPECT_EQ(on.At(0, 0).Foreground, Colour(15));
    EXPECT_EQ(off.At(0, 0).Foreground, Colour(1));
    EXPECT_EQ(off.At(0, 0).Background, Colour(1));
}

// A screen that scrolls while the beam draws: the dots still show the blank
// that was there, the cells already hold the new line. The cell must not go
// out as a blank, or a terminal that is sent only changed cells keeps the gap.
TEST_F(TextModeCanvasTest, ACharacterWrittenAfterTheBeamPassedGetsItsAttributesColours)
{
    SetUpMode(16);
    Put(0, 0, ' ', 0x07);
    Put(1, 0, ' ', 0x9F);
    const Picture drawnBlank = Draw();
    Put(0, 0, '5', 0x07);
    Put(1, 0, 'B', 0x9F);  // a blinking character is left to its dots
    const TerminalCanvas canvas = TextModeCanvas(vga, drawnBlank);
    EXPECT_EQ(canvas.At(0, 0).Character, '5');
    EXPECT_EQ(canvas.At(0, 0).Foreground, Colour(7));
    EXPECT_EQ(canvas.At(0, 0).Background, Colour(0));
    EXPECT_EQ(canvas.At(1, 0).Foreground, Colour(1));
    EXPECT_EQ(canvas.At(1, 0).Background, Colour(1));
}

TEST_F(TextModeCanvasTest, EightLineCellsGiveFiftyRows)
{
    SetUpMode(8);
    Put(79, 49, 'Z', 0x4E);
    const TerminalCanvas canvas = TextModeCanvas(vga, Draw());
    ASSERT_EQ(canvas.Rows, 50);
    EXPECT_EQ(canvas.At(79, 49).Character, 'Z');
    EXPECT_EQ(canvas.At(79, 49).Foreground, Colour(14));
    EXPECT_EQ(canvas.At(79, 49).Background, Colour(4));
}

}  // namespace
