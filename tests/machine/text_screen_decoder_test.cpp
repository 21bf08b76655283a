// The text screen decoded from video memory and the lines the beam drew.
#include "machine/host/pc/render/text_screen_decoder.h"

#include <gtest/gtest.h>

#include "machine/host/pc/render/scanline_renderer.h"
#include "machine/host/pc/vga/vga_attribute_controller.h"
#include "tests/machine/vga_fixture.h"

namespace {

using host::DacTo8Bit;
using host::DecodeTextScreen;
using host::Picture;
using host::ScanlineRenderer;
using host::ScreenCell;
using host::ScreenRow;
using host::ScreenRowOf;
using host::TextScreen;
using host::TextScreenOf;
using host::VgaState;
namespace AttributeMode = host::AttributeMode;

uint32_t Rgb(const DacColour& colour)
{
    return uint32_t{DacTo8Bit(colour.Red)} << 16 | uint32_t{DacTo8Bit(colour.Green)} << 8 | DacTo8Bit(colour.Blue);
}

// Colour text as the video BIOS sets it up (cursor off), drawn by the
// scanline renderer as the beam would, then decoded with the lines it drew.
class TextScreenDecoderTest : public ::testing::Test {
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
    TextScreen Decoded(const Picture& picture, uint64_t frame = 0)
    {
        TextScreen screen;
        DecodeTextScreen(vga, picture, frame, screen);
        return screen;
    }
    uint32_t Colour(int index) const { return Rgb(vga.Dac[vga.Attribute[index]]); }

    VgaState vga;
};

TEST_F(TextScreenDecoderTest, EachCellGetsItsCharacterAndTheColoursItsDotsShow)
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
    const TextScreen screen = Decoded(Draw());
    ASSERT_EQ(screen.Columns, 80);
    ASSERT_EQ(screen.Rows, 25);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const ScreenCell& cell = screen.At(i, 2);
        EXPECT_EQ(cell.Character, cases[i].Character);
        EXPECT_EQ(cell.Attribute, cases[i].Attribute);
        EXPECT_EQ(cell.Foreground, Colour(cases[i].Foreground));
        EXPECT_EQ(cell.Background, Colour(cases[i].Background));
    }
}

// A palette change while the beam is on row 5 shows on row 5 alone, and the
// bands say on which scanlines each set of colours was drawn.
TEST_F(TextScreenDecoderTest, RowsShowTheColoursTheBeamDrewThemIn)
{
    SetUpMode(16);
    for (int row = 4; row <= 6; ++row) {
        Put(0, row, 'X', 0x1F);
    }
    const DacColour band{63, 63, 0};
    const TextScreen screen = Decoded(Draw(0, 5 * 16, 6 * 16, band));
    EXPECT_EQ(screen.At(0, 4).Background, Colour(1));
    EXPECT_EQ(screen.At(0, 5).Background, Rgb(band));
    EXPECT_EQ(screen.At(0, 6).Background, Colour(1));
    ASSERT_EQ(screen.Bands.size(), 3u);
    const int firstLines[] = {0, 5 * 16, 6 * 16};
    const uint32_t colourOne[] = {Colour(1), Rgb(band), Colour(1)};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.Bands[i].FirstLine, firstLines[i]) << i;
        EXPECT_EQ(screen.Bands[i].Colours[1], colourOne[i]) << i;
        EXPECT_EQ(screen.Bands[i].Colours[15], Colour(15)) << i;
    }
}

// Within a row the two colours come from the scanlines nearest its middle
// that have dots of each kind: a band below the middle leaves the row alone.
TEST_F(TextScreenDecoderTest, ABandAtTheBottomOfARowLeavesItsColours)
{
    SetUpMode(16);
    Put(0, 5, 'X', 0x1F);
    const TextScreen screen = Decoded(Draw(0, 5 * 16 + 13, 6 * 16, DacColour{63, 0, 0}));
    EXPECT_EQ(screen.At(0, 5).Background, Colour(1));
    EXPECT_EQ(screen.Bands.size(), 3u);
}

TEST_F(TextScreenDecoderTest, BlinkingCharacterInItsOffPhaseShowsAsBackground)
{
    SetUpMode(16);
    Put(0, 0, 'B', 0x9F);
    const TextScreen on = Decoded(Draw(0), 0);
    const TextScreen off = Decoded(Draw(16), 16);
    EXPECT_EQ(on.At(0, 0).Foreground, Colour(15));
    EXPECT_EQ(off.At(0, 0).Foreground, Colour(1));
    EXPECT_EQ(off.At(0, 0).Background, Colour(1));
    EXPECT_EQ(off.At(0, 0).Character, 'B');
}

// Without blink, attribute bit 7 brightens the background instead.
TEST_F(TextScreenDecoderTest, BlinkOffGivesBitSevenToTheBackground)
{
    SetUpMode(16);
    vga.Attribute[AttributeRegister::ModeControl] &= static_cast<uint8_t>(~AttributeMode::Blink);
    Put(0, 0, 'B', 0x9F);
    const TextScreen screen = Decoded(Draw(16), 16);
    EXPECT_EQ(screen.At(0, 0).Foreground, Colour(15));
    EXPECT_EQ(screen.At(0, 0).Background, Colour(9));
}

// A screen that scrolls while the beam draws: the dots still show the blank
// that was there, the cells already hold the new line. The cell must not be
// decoded as a blank, or a terminal that is sent only changed cells keeps the
// gap: it takes its attribute's colours on the lines the beam drew.
TEST_F(TextScreenDecoderTest, ACharacterWrittenAfterTheBeamPassedGetsItsAttributesColours)
{
    SetUpMode(16);
    Put(0, 0, ' ', 0x07);
    Put(1, 0, ' ', 0x9F);
    const Picture drawnBlank = Draw();
    Put(0, 0, '5', 0x07);
    Put(1, 0, 'B', 0x9F);
    const TextScreen shown = Decoded(drawnBlank, 0);
    EXPECT_EQ(shown.At(0, 0).Character, '5');
    EXPECT_EQ(shown.At(0, 0).Foreground, Colour(7));
    EXPECT_EQ(shown.At(0, 0).Background, Colour(0));
    EXPECT_EQ(shown.At(1, 0).Foreground, Colour(15));
    EXPECT_EQ(Decoded(drawnBlank, 16).At(1, 0).Foreground, Colour(1)) << "blinked off";
}

TEST_F(TextScreenDecoderTest, EightLineCellsGiveFiftyRows)
{
    SetUpMode(8);
    Put(79, 49, 'Z', 0x4E);
    const TextScreen screen = Decoded(Draw());
    ASSERT_EQ(screen.Rows, 50);
    EXPECT_EQ(screen.At(79, 49).Character, 'Z');
    EXPECT_EQ(screen.At(79, 49).Foreground, Colour(14));
    EXPECT_EQ(screen.At(79, 49).Background, Colour(4));
}

// The cursor is drawn in its cell's foreground colour, as the beam drew that
// row: here in a band that covers the cursor's row alone.
TEST_F(TextScreenDecoderTest, TheCursorTakesTheForegroundOfItsCell)
{
    SetUpMode(16);
    vga.Crtc[CrtcRegister::CursorStart] = 0x0D;
    const int cell = 80 * 3 + 7;
    vga.Crtc[CrtcRegister::CursorLocationHigh] = static_cast<uint8_t>(cell >> 8);
    vga.Crtc[CrtcRegister::CursorLocationLow] = static_cast<uint8_t>(cell);
    Put(7, 3, ' ', 0x41);
    const DacColour band{0, 63, 0};
    const TextScreen screen = Decoded(Draw(0, 3 * 16, 4 * 16, band));
    EXPECT_EQ(screen.Cursor.Column, 7);
    EXPECT_EQ(screen.Cursor.Row, 3);
    EXPECT_TRUE(screen.Cursor.Shown);
    EXPECT_EQ(screen.Cursor.Colour, Rgb(band));
    EXPECT_EQ(screen.At(7, 3).Background, Colour(4));
}

// Lines the beam drew in another mode (here none at all) take the colours
// that stand now; a graphics mode has no text screen.
TEST_F(TextScreenDecoderTest, WithoutDrawnLinesTheColoursAreThoseThatStand)
{
    SetUpMode(16);
    Put(0, 0, 'A', 0x1E);
    const TextScreen screen = TextScreenOf(vga);
    EXPECT_EQ(screen.At(0, 0).Foreground, Colour(14));
    EXPECT_EQ(screen.At(0, 0).Background, Colour(1));
    ASSERT_EQ(screen.Bands.size(), 1u);
    EXPECT_FALSE(TextScreenOf(test::Mode13State()).IsText());
    EXPECT_TRUE(TextScreenOf(test::Mode13State()).Cells.empty());
}

TEST_F(TextScreenDecoderTest, ARowAboutToScrollOffIsDecodedAsItStands)
{
    SetUpMode(16);
    Put(0, 0, 'H', 0x1F);
    Put(1, 0, 'i', 0x1F);
    const ScreenRow row = ScreenRowOf(vga, 0);
    ASSERT_EQ(row.Cells.size(), 80u);
    EXPECT_EQ(row.Cells[0], (ScreenCell{'H', 0x1F, Colour(15), Colour(1)}));
    EXPECT_EQ(row.Cells[1].Character, 'i');
}

}  // namespace
