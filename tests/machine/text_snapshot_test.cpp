// The text screen as UTF-8 rows, and the snapshot files of a frame.
#include <gtest/gtest.h>

#include "machine/host/capture/png_image.h"
#include "machine/host/capture/snapshot_writer.h"
#include "machine/host/pc/render/text_screen_decoder.h"
#include "machine/host/pc/render/text_snapshot.h"
#include "tests/machine/vga_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/file_contents.h"

namespace {

using host::Picture;
using host::ReadPng;
using host::ScreenCursor;
using host::SnapshotBaseName;
using host::TextScreenOf;
using host::TextScreenRows;
using host::TextScreenText;
using host::UsedTextScreenText;
using host::VgaState;
using host::WriteExitSnapshot;
using host::WriteFrameSnapshot;

using test::Mode13State;
using test::PutCell;
using test::RenderFrame;
using test::Text80x50State;
using test::TextModeState;

// Builds VGA states by hand, decodes them with TextScreenOf and checks the outcome as rows, as one
// string, as a cursor position and as snapshot files on disk. PutText and PlaceCursor go straight
// to plane memory and CRTC registers, so their cells count from the start of display memory; a
// test that moves the start address adds that offset itself. The writer tests also draw the state
// with RenderFrame, and some read the PNG back. PutText gives each byte one cell with attribute
// 07h and knows no line ends: text past column 79 runs on into the next row.
void PutText(VgaState& vga, int cell, std::string_view text)
{
    for (char character : text) {
        PutCell(vga, cell++, static_cast<uint8_t>(character), 0x07);
    }
}

TEST(TextSnapshotTest, EveryCellOfEveryRowUntrimmed)
{
    const struct {
        const char* Name;
        VgaState Vga;
        size_t Rows;
    } cases[] = {{"80x25", TextModeState(), 25}, {"80x50", Text80x50State(), 50}};
    for (const auto& c : cases) {
        // PutCell changes the state, and the table is const, so each case works on a copy.
        VgaState vga = c.Vga;
        // 4000 cells fill the 80x50 screen; the 80x25 one shows only the first 2000 of them.
        for (int cell = 0; cell < 80 * 50; ++cell) {
            PutCell(vga, cell, ' ', 0x07);
        }
        PutText(vga, 0, "Hi");
        // Columns 78 and 79 of the last row: cells 1998 and 1999 with 25 rows, 3998 and 3999 with
        // 50.
        PutText(vga, 80 * (static_cast<int>(c.Rows) - 1) + 78, "ZZ");
        const std::vector<std::string> rows = TextScreenRows(TextScreenOf(vga));
        // Must stop the test on a mismatch, since front() and back() need at least one row.
        ASSERT_EQ(rows.size(), c.Rows) << c.Name;
        EXPECT_EQ(rows.front(), "Hi" + std::string(78, ' ')) << c.Name;
        EXPECT_EQ(rows.back(), std::string(78, ' ') + "ZZ") << c.Name;
    }
}

TEST(TextSnapshotTest, Cp437BecomesUtf8AndNulIsBlank)
{
    VgaState vga = TextModeState();
    // The length is passed because the fifth character is NUL; without it the view would end after
    // four.
    PutText(vga, 0, std::string_view("\xC9\xCD\xBB\x01\x00\x7F\xE1\xFE", 8));
    const std::string row = TextScreenRows(TextScreenOf(vga)).front();
    // 21 is a count of UTF-8 bytes: three for each box, face, house and square character (18 in
    // all), two for ß, one for the blank that NUL turns into.
    EXPECT_EQ(row.substr(0, 21), "╔═╗☺ ⌂ß■");
}

TEST(TextSnapshotTest, FollowsTheStartAddress)
{
    VgaState vga = TextModeState();
    PutText(vga, 160, "third");
    // The start address counts cells, so 160 skips two rows of 80 and the third row comes out
    // first. It fits the low register; the high one stays as the mode left it.
    vga.Crtc[CrtcRegister::StartAddressLow] = 160;
    EXPECT_EQ(TextScreenRows(TextScreenOf(vga)).front().substr(0, 5), "third");
}

TEST(TextSnapshotTest, TextEndsEachRowWithALineFeedAndGraphicsHasNone)
{
    VgaState vga = TextModeState();
    const std::string text = TextScreenText(TextScreenOf(vga));
    // Each row is 80 cells and a line feed. Bytes equal cells here only because a blank screen has
    // no character that needs more than one UTF-8 byte.
    EXPECT_EQ(text.size(), 25u * 81u);
    EXPECT_EQ(text[80], '\n');
    EXPECT_EQ(text.back(), '\n');
    EXPECT_TRUE(TextScreenRows(TextScreenOf(Mode13State())).empty());
    EXPECT_EQ(TextScreenText(TextScreenOf(Mode13State())), "");
}

// The cursor location is one 16-bit cell address split over two registers: cell 2000 is 07D0h, so
// 07h goes into the high one and D0h into the low one. It is absolute, not relative to the start
// address.
void PlaceCursor(VgaState& vga, int cell)
{
    vga.Crtc[CrtcRegister::CursorLocationHigh] = static_cast<uint8_t>(cell >> 8);
    vga.Crtc[CrtcRegister::CursorLocationLow] = static_cast<uint8_t>(cell);
}

// What a terminal keeps of a final screen: down to the last row written, or
// to the cursor's row once something stands before the cursor on it.
TEST(TextSnapshotTest, RowsInUseEndAtTheLastRowWrittenOrTheCursorsRow)
{
    const struct {
        const char* Name;
        int TextCell;    // -1: none
        int CursorCell;  // from the start address
        int Rows;
    } cases[] = {
        {"BlankWithTheCursorHome", -1, 0, 0},
        {"TextBelowTheCursor", 80 * 3 + 5, 0, 4},
        {"CursorAtTheStartOfARowBelowTheText", 80 * 1, 80 * 5, 2},
        {"CursorPastTheStartOfARowBelowTheText", 80 * 1, 80 * 5 + 2, 6},
        {"CursorOnTheLastCell", -1, 80 * 25 - 1, 25},
        {"CursorOffTheScreen", 80 * 2, 80 * 25 + 3, 3},
    };
    for (const auto& c : cases) {
        VgaState vga = TextModeState();
        // One row more than the screen shows, so the cursor placed past the end also stands on
        // written blanks. Spaces alone must not make a row count as used.
        for (int cell = 0; cell < 80 * 26; ++cell) {
            PutCell(vga, cell, ' ', 0x07);
        }
        if (c.TextCell >= 0) {
            PutText(vga, c.TextCell, "x");
        }
        PlaceCursor(vga, c.CursorCell);
        EXPECT_EQ(TextScreenOf(vga).RowsInUse, c.Rows) << c.Name;
        // Rows in use keep their full width unless trimming is asked for: six rows make 6 * 81 =
        // 486 bytes.
        EXPECT_EQ(UsedTextScreenText(TextScreenOf(vga)).size(), static_cast<size_t>(c.Rows) * 81u) << c.Name;
    }
    EXPECT_EQ(TextScreenOf(Mode13State()).RowsInUse, 0);
}

TEST(TextSnapshotTest, RowsInUseFollowTheStartAddress)
{
    VgaState vga = TextModeState();
    // Cell 320, which is row 2 of a screen that starts at cell 160.
    PutText(vga, 160 + 80 * 2, "third row shown");
    vga.Crtc[CrtcRegister::StartAddressLow] = 160;
    // Column 0 of the first shown row, so the cursor adds no rows and the text alone decides the
    // count.
    PlaceCursor(vga, 160);
    EXPECT_EQ(TextScreenOf(vga).RowsInUse, 3);
    EXPECT_EQ(UsedTextScreenText(TextScreenOf(vga)).substr(2 * 81, 15), "third row shown");
    EXPECT_EQ(UsedTextScreenText(TextScreenOf(vga), true), "\n\nthird row shown\n") << "trimmed for a terminal";
}

// CRTC 0Ah bit 5 turns the cursor off; so does a start scanline after the
// end one or below the cell (16 scanlines in 80x25).
TEST(TextCursorTest, PlacedFromTheStartAddressAndShownAsTheCrtcSays)
{
    const struct {
        const char* Name;
        uint8_t Start;
        uint8_t End;
        bool Shown;
    } cases[] = {
        {"Underline", 0x0D, 0x0E, true},          {"Block", 0x00, 0x0F, true},
        {"Disabled", 0x2D, 0x0E, false},          {"StartAfterEnd", 0x0E, 0x0D, false},
        {"StartBelowTheCell", 0x10, 0x1F, false},
    };
    for (const auto& c : cases) {
        VgaState vga = TextModeState();
        vga.Crtc[CrtcRegister::StartAddressHigh] = 0x01;  // the screen starts at cell 256
        vga.Crtc[CrtcRegister::StartAddressLow] = 0x00;
        // Cell 2255 is 1999 cells past the start address: row 24, column 79.
        PlaceCursor(vga, 256 + 80 * 24 + 79);
        vga.Crtc[CrtcRegister::CursorStart] = c.Start;
        vga.Crtc[CrtcRegister::CursorEnd] = c.End;
        const ScreenCursor cursor = TextScreenOf(vga).Cursor;
        // The position is reported even when the cursor is not shown.
        EXPECT_EQ(cursor.Column, 79) << c.Name;
        EXPECT_EQ(cursor.Row, 24) << c.Name;
        EXPECT_EQ(cursor.Shown, c.Shown) << c.Name;
    }
    VgaState vga = TextModeState();
    PlaceCursor(vga, 80 * 25);
    EXPECT_EQ(TextScreenOf(vga).Cursor.Row, -1) << "below the last row";
}

// Gives each test a folder that is removed with its contents afterwards, so a file left by one
// test cannot satisfy another's existence check.
class SnapshotWriterTest : public ::testing::Test {
protected:
    void SetUp() override { Folder = test::MakeTestScratchFolder(); }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::filesystem::path Folder;
};

TEST(SnapshotNameTest, SixDigitFrameNumbers)
{
    const struct {
        uint64_t Frame;
        const char* Name;
    } cases[] = {{0, "frame-000000"}, {42, "frame-000042"}, {999999, "frame-999999"}, {1000000, "frame-1000000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SnapshotBaseName(c.Frame), c.Name);
    }
}

TEST_F(SnapshotWriterTest, TextModeWritesPictureAndText)
{
    VgaState vga = TextModeState();
    PutText(vga, 0, "READY");
    const Picture picture = RenderFrame(vga);
    ASSERT_TRUE(WriteFrameSnapshot(Folder, 42, picture, TextScreenOf(vga)));
    const std::optional<Picture> png = ReadPng(Folder / "frame-000042.png");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->Dots, picture.Dots);
    // 25 rows of 80 cells and a line feed: READY, then blanks (NUL cells too).
    std::string expected = "READY" + std::string(75, ' ') + "\n";
    for (int row = 1; row < 25; ++row) {
        expected += std::string(80, ' ') + "\n";
    }
    EXPECT_EQ(test::FileContents(Folder / "frame-000042.txt"), expected);
}

TEST_F(SnapshotWriterTest, GraphicsModeWritesOnlyThePicture)
{
    VgaState vga = Mode13State();
    // A screen without text rows is no failure: the call still returns true and just leaves out
    // the text file.
    ASSERT_TRUE(WriteFrameSnapshot(Folder, 7, RenderFrame(vga), TextScreenOf(vga)));
    EXPECT_TRUE(std::filesystem::exists(Folder / "frame-000007.png"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "frame-000007.txt"));
}

// A mode 13h pixel is 2 dots wide and 2 lines high on the screen, and so in
// the file: the picture is 640x400 whatever the picture keeps.
TEST_F(SnapshotWriterTest, GraphicsModePictureShowsEachPixelAsTwoByTwoDots)
{
    VgaState vga = Mode13State();
    // Default palette: 1 blue (0,0,42), 4 red (42,0,0), 15 white (63,63,63); 42 * 255 / 63 = 0xAA.
    const struct {
        int X;
        int Y;
        uint8_t Colour;
        uint32_t Rgb;
    } pixels[] = {{0, 0, 1, 0x0000AA}, {319, 199, 4, 0xAA0000}, {5, 3, 15, 0xFFFFFF}, {6, 3, 4, 0xAA0000}};
    for (const auto& pixel : pixels) {
        test::PutPixel(vga, pixel.X, pixel.Y, pixel.Colour);
    }
    ASSERT_TRUE(WriteFrameSnapshot(Folder, 8, RenderFrame(vga), TextScreenOf(vga)));
    const std::optional<Picture> png = ReadPng(Folder / "frame-000008.png");
    ASSERT_TRUE(png.has_value());
    ASSERT_EQ(png->Width, 640);
    ASSERT_EQ(png->Height, 400);
    for (const auto& pixel : pixels) {
        for (int dot = 0; dot < 4; ++dot) {
            EXPECT_EQ(png->At(2 * pixel.X + dot % 2, 2 * pixel.Y + dot / 2), pixel.Rgb) << pixel.X << "," << pixel.Y;
        }
    }
    // Dot 14,6 is the first one right of pixel 6,3, so a pixel drawn too wide would show here.
    EXPECT_EQ(png->At(14, 6), 0u) << "pixel 7,3 is colour 0";
}

TEST_F(SnapshotWriterTest, ExitSnapshotNames)
{
    VgaState vga = TextModeState();
    ASSERT_TRUE(WriteExitSnapshot(Folder, RenderFrame(vga), TextScreenOf(vga)));
    EXPECT_TRUE(std::filesystem::exists(Folder / "frame-exit.png"));
    EXPECT_TRUE(std::filesystem::exists(Folder / "frame-exit.txt"));
}

TEST_F(SnapshotWriterTest, MissingFolderFails)
{
    VgaState vga = TextModeState();
    // The folder has to exist beforehand; otherwise the result is false.
    EXPECT_FALSE(WriteFrameSnapshot(Folder / "missing", 1, RenderFrame(vga), TextScreenOf(vga)));
}

}  // namespace
