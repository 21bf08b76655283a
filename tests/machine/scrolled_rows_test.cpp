// The rows that scroll off the top of the text screen, caught where the
// scroll happens (the console's block move of the text rows, the BIOS
// teletype's scroll), reach the displays with the frames: each once, in
// order, as text and cells, however many scrolls one frame holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/host/pc/render/display.h"
#include "machine/host/pc/render/text_snapshot.h"
#include "machine/pc.h"
#include "machine/vga.h"
#include "tests/support/test_pc.h"

namespace {

using host::Display;
using host::Frame;
using host::HostKey;
using host::RowText;
using host::ScreenCell;
using host::ScreenRow;
using test::TestPc;

// A display that keeps every row that scrolled off, from every frame.
class ScrolledRowsKept final : public Display {
public:
    void FrameDone(const Frame& frame) override { Keep(frame); }
    void PollInput(std::vector<HostKey>&) override {}
    bool ProgramEnded(const Frame& last) override
    {
        Keep(last);
        return true;
    }

    std::vector<ScreenRow> Rows;
    int FramesWithRows = 0;

private:
    void Keep(const Frame& frame)
    {
        Rows.insert(Rows.end(), frame.Text.ScrolledOff.begin(), frame.Text.ScrolledOff.end());
        FramesWithRows += frame.Text.ScrolledOff.empty() ? 0 : 1;
    }
};

std::string Padded(const std::string& text)
{
    return text + std::string(80 - text.size(), ' ');
}

std::vector<std::string> TextsOf(const std::vector<ScreenRow>& rows)
{
    std::vector<std::string> texts;
    for (const ScreenRow& row : rows) {
        texts.push_back(RowText(row));
    }
    return texts;
}

// "line 1" to "line N", each with a line end, in one write.
void WriteLines(int count)
{
    std::string text;
    for (int line = 1; line <= count; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    WriteText(text.c_str(), static_cast<uint16_t>(text.size()));
}

constexpr uint32_t FrameMicroseconds = 14'300;

class ScrolledRows : public testing::Test {
protected:
    ScrolledRowsKept Kept;
    TestPc Pc{{}, true, &Kept};
};

// 30 lines on 25 rows: the last line end leaves row 25 blank, so lines 1-6
// have gone over the top, all within one frame.
TEST_F(ScrolledRows, EveryRowTheConsoleScrollsOffArrivesOnceInOrder)
{
    SetTextColour(14);
    WriteLines(30);
    Pc.PassTime(3 * FrameMicroseconds);
    std::vector<std::string> expected;
    for (int line = 1; line <= 6; ++line) {
        expected.push_back(Padded("line " + std::to_string(line)));
    }
    EXPECT_EQ(TextsOf(Kept.Rows), expected);
    EXPECT_EQ(Kept.FramesWithRows, 1) << "six scrolls in one frame";
    EXPECT_EQ(Pc.TextRows()[0], Padded("line 7"));
    // Yellow on black, as the VGA's default palette shows attribute 0Eh.
    ASSERT_FALSE(Kept.Rows.empty());
    EXPECT_EQ(Kept.Rows[0].Cells[0], (ScreenCell{'l', 0x0E, 0xFFFF55, 0x000000}));
}

TEST_F(ScrolledRows, FiftyRowsScrollAsTwentyFiveDo)
{
    SetTextMode(VideoMode::Colour80x25 + 0x100);
    WriteLines(52);
    Pc.PassTime(3 * FrameMicroseconds);
    EXPECT_EQ(TextsOf(Kept.Rows), (std::vector<std::string>{Padded("line 1"), Padded("line 2"), Padded("line 3")}));
}

// What the commands a program starts write goes through the BIOS teletype.
TEST_F(ScrolledRows, TheBiosTeletypeScrollOffArrivesToo)
{
    WriteText("top row");
    BiosSetCursorPosition(24, 0);
    for (char character : std::string("bottom\r\n")) {
        BiosTeletype(static_cast<uint8_t>(character));
    }
    Pc.PassTime(3 * FrameMicroseconds);
    EXPECT_EQ(TextsOf(Kept.Rows), std::vector<std::string>{Padded("top row")});
    EXPECT_EQ(Pc.TextRows()[23], Padded("bottom"));
}

// A block move that does not move the whole screen up by whole rows is no
// scroll: rows moved within the screen, a copy from memory, half a row, and
// anything in mode 13h.
TEST_F(ScrolledRows, OtherBlockMovesScrollNothingOff)
{
    WriteText("top row");
    const FarPointer screen{ColourTextSegment, 0};
    const uint16_t buffer[80] = {};
    CopyWords(screen, FarAdd(screen, 160), 10 * 80);  // rows 2-11 only
    CopyWords(screen, FarAdd(screen, 80), 24 * 80);   // half a row
    CopyWords(FarAdd(screen, 160), screen, 24 * 80);  // down, not up
    CopyToFar(FarAdd(screen, 160), buffer, sizeof buffer);
    SetTextMode(VideoMode::Colour80x25);  // a mode set clears, it scrolls nothing
    Pc.PassTime(3 * FrameMicroseconds);
    EXPECT_TRUE(Kept.Rows.empty()) << RowText(Kept.Rows.front());
}

// The console's own scroll moves all rows but one; a program may move more
// at once: two rows leave.
TEST_F(ScrolledRows, AMoveOfTwoRowsScrollsTwoOff)
{
    WriteText("first\r\nsecond\r\nthird");
    const FarPointer screen{ColourTextSegment, 0};
    CopyWords(screen, FarAdd(screen, 2 * 160), 23 * 80);
    Pc.PassTime(3 * FrameMicroseconds);
    EXPECT_EQ(TextsOf(Kept.Rows), (std::vector<std::string>{Padded("first"), Padded("second")}));
    EXPECT_EQ(Pc.TextRows()[0], Padded("third"));
}

TEST(ScrolledRowsInGraphics, AreNone)
{
    ScrolledRowsKept kept;
    TestPc pc{{}, true, &kept};
    BiosSetVideoMode(VideoMode::Graphics320x200);
    const FarPointer screen{0xA000, 0};
    CopyWords(screen, FarAdd(screen, 160), 24 * 80);
    for (int line = 0; line < 30; ++line) {
        BiosTeletype('\n');
    }
    pc.PassTime(3 * FrameMicroseconds);
    EXPECT_TRUE(kept.Rows.empty());
}

}  // namespace
