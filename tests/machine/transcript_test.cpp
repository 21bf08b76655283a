// The transcript of a run on standard output: the rows that scrolled off,
// then the final screen's rows in use, as they scroll or all at the end.
#include "machine/host/pc/transcript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/host/pc/render/text_screen_decoder.h"
#include "tests/machine/vga_fixture.h"

namespace {

using host::ScreenCell;
using host::ScreenRow;
using host::TextScreen;
using host::TextScreenOf;
using host::Transcript;
using host::TranscriptTiming;
using host::VgaState;

ScreenRow RowOf(const std::string& text)
{
    ScreenRow row{std::vector<ScreenCell>(80)};
    for (size_t column = 0; column < text.size(); ++column) {
        row.Cells[column].Character = static_cast<uint8_t>(text[column]);
    }
    return row;
}

// A final screen with "last" on its first row, the cursor below it.
TextScreen FinalScreen()
{
    VgaState vga = test::TextModeState();
    for (int cell = 0; cell < 80 * 25; ++cell) {
        test::PutCell(vga, cell, ' ', 0x07);
    }
    for (int column = 0; column < 4; ++column) {
        test::PutCell(vga, column, static_cast<uint8_t>("last"[column]), 0x07);
    }
    vga.Crtc[CrtcRegister::CursorLocationLow] = 80;
    TextScreen screen = TextScreenOf(vga);
    screen.ScrolledOff = {RowOf("third")};
    return screen;
}

// Standard output as a string, read back after every step.
class TranscriptTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        std::fclose(Out);
        std::free(Buffer);
    }
    std::string Written()
    {
        std::fflush(Out);
        return std::string(Buffer, Size);
    }

    char* Buffer = nullptr;
    size_t Size = 0;
    std::FILE* Out = open_memstream(&Buffer, &Size);
};

const std::string Blanks(75, ' ');

TEST_F(TranscriptTest, StreamedWritesEachRowAsItScrollsOff)
{
    Transcript transcript(TranscriptTiming::Streamed, Out, false);
    transcript.RowsScrolledOff({RowOf("first"), RowOf("second")});
    EXPECT_EQ(Written(), "first" + Blanks + "\nsecond" + std::string(74, ' ') + "\n");
    transcript.ProgramEnded(FinalScreen());
    EXPECT_EQ(Written(), "first" + Blanks + "\nsecond" + std::string(74, ' ') + "\nthird" + Blanks + "\nlast" +
                             std::string(76, ' ') + "\n");
}

TEST_F(TranscriptTest, HeldWritesEverythingInOrderAtTheEndTrimmedForATerminal)
{
    Transcript transcript(TranscriptTiming::Held, Out, true);
    transcript.RowsScrolledOff({RowOf("first"), RowOf("")});
    transcript.RowsScrolledOff({RowOf("second")});
    EXPECT_EQ(Written(), "");
    transcript.ProgramEnded(FinalScreen());
    EXPECT_EQ(Written(), "first\n\nsecond\nthird\nlast\n");
}

TEST_F(TranscriptTest, NoneWritesNothing)
{
    Transcript transcript(TranscriptTiming::None, Out, true);
    transcript.RowsScrolledOff({RowOf("first")});
    transcript.ProgramEnded(FinalScreen());
    EXPECT_EQ(Written(), "");
}

// A program that ends in mode 13h has no final rows; what scrolled off before stays.
TEST_F(TranscriptTest, AGraphicsModeEndAddsNoRows)
{
    Transcript transcript(TranscriptTiming::Held, Out, true);
    transcript.RowsScrolledOff({RowOf("first")});
    transcript.ProgramEnded(TextScreenOf(test::Mode13State()));
    EXPECT_EQ(Written(), "first\n");
}

}  // namespace
