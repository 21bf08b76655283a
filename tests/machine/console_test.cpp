// The text console: modes, attribute, cursor, output with wrap and scroll, keys, Ctrl-Break.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/dos.h"
#include "machine/host/pc/interface/child_waits.h"
#include "tests/support/case_name.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_pc.h"
#include "machine/host/pc/time/virtual_time.h"
#include "machine/keyboard.h"
#include "machine/vga.h"

namespace {

// The tests drive the console routines on a simulated PC and read the outcome back from the screen
// rows, the attribute bytes in plane 1, the BIOS cursor position or the machine clock. Each test
// builds its own TestPc, so mode, colour, keys and vectors do not carry over. Where the starting
// screen matters, the test passes false to TestPc, prepares the video state and calls ConsoleStart
// itself. Rows and columns count from 0 in the checks and the BIOS calls, but from 1 in
// MoveCursor. The tests that end the program build their TestPc inside EXPECT_EXIT, so that only
// the child process exits.
uint8_t AttributeAt(const test::TestPc& pc, int row, int column)
{
    return pc.PlaneByte(1, static_cast<uint16_t>((row * 80 + column) * 2));
}

// A run of characters expected at one place on the screen. Trailing spaces in Text are compared
// too, which is how a case proves that the cells behind the output stayed blank.
struct Shown {
    int Row;  // from 0
    int Column;
    std::string Text;
};

// One call of WriteText: where it starts, what it writes, the runs it must leave on the screen and
// where the cursor must end. The start counts from 1 and everything expected counts from 0, so
// StartRow 25 is row 24 in Expected.
struct WriteCase {
    const char* Name;
    uint8_t StartColumn;  // from 1, as MoveCursor takes them
    uint8_t StartRow;
    std::string Text;
    std::vector<Shown> Expected;
    uint8_t CursorRow;  // from 0, as the BIOS keeps them
    uint8_t CursorColumn;
};

class WriteText_ : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteText_, PutsTheCharactersAndLeavesTheCursorAfterThem)
{
    test::TestPc pc;
    const WriteCase& write = GetParam();
    MoveCursor(write.StartColumn, write.StartRow);
    // The length is passed along with the text, so the control characters count as part of it.
    WriteText(write.Text.c_str(), static_cast<uint16_t>(write.Text.size()));
    std::vector<std::string> rows = pc.TextRows();
    for (const Shown& shown : write.Expected) {
        // Only as many cells as the expected run is long are compared; the rest of the row is not
        // checked.
        EXPECT_EQ(rows[shown.Row].substr(shown.Column, shown.Text.size()), shown.Text) << "row " << shown.Row;
    }
    uint8_t row = 0;
    uint8_t column = 0;
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(row, write.CursorRow);
    EXPECT_EQ(column, write.CursorColumn);
}

// Two cases traced: "abcd" from column 79 fills columns 78 and 79 counted from 0, then c and d
// open the next row and the cursor stands at column 2. "xyzw" from column 78 of row 25 fills that
// row with xyz; the wrap scrolls it up to row 23, and w starts the new bottom row. A line feed
// keeps the column, so after "last\n" the cursor is still in column 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteText_,
    testing::Values(WriteCase{"WrapsAtTheRightEdge", 79, 1, "abcd", {{0, 78, "ab"}, {1, 0, "cd"}}, 1, 2},
                    WriteCase{"WrapsRightAfterTheLastColumn", 80, 3, "z", {{2, 79, "z"}}, 3, 0},
                    WriteCase{"BackspaceStopsAtColumnOne", 2, 3, "\b\b\bX", {{2, 0, "X "}}, 2, 1},
                    WriteCase{"BackspaceOnlyMoves", 5, 1, "abc\b\b", {{0, 4, "abc"}}, 0, 5},
                    WriteCase{"CarriageReturnGoesToColumnOne", 5, 2, "ab\rc", {{1, 0, "c   ab"}}, 1, 1},
                    WriteCase{"LineFeedOnlyMovesDown", 5, 2, "ab\ncd", {{1, 4, "ab"}, {2, 6, "cd"}}, 2, 8},
                    WriteCase{"LineFeedAtTheBottomScrolls", 1, 25, "last\n", {{23, 0, "last"}, {24, 0, "    "}}, 24, 4},
                    WriteCase{"WrapAtTheBottomScrolls", 78, 25, "xyzw", {{23, 77, "xyz"}, {24, 0, "w "}}, 24, 1},
                    WriteCase{"BellWritesNothing", 1, 1, "a\ab", {{0, 0, "ab"}}, 0, 2}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.Name; });

TEST(WriteText, BellBeeps)
{
    test::TestPc pc;
    WriteText("\a");
    EXPECT_EQ(pc.Beeps(), 1u);
}

// The text is written on the bottom row, so the line end has to scroll: x moves up to row 23 and
// row 24 is new. Its cells must carry the blinking yellow, not the normal attribute.
TEST(WriteText, ScrollingFillsTheNewLineInTheCurrentAttribute)
{
    test::TestPc pc;
    SetTextColour(0x2E);  // blink, yellow; the background stays
    MoveCursor(1, 25);
    WriteText("x");
    WriteLineEnd();
    EXPECT_EQ(pc.TextRows()[23].substr(0, 1), "x");
    EXPECT_EQ(AttributeAt(pc, 23, 0), 0x8E);
    // The first, a middle and the last column stand for the whole new row.
    for (int column : {0, 40, 79}) {
        EXPECT_EQ(AttributeAt(pc, 24, column), 0x8E) << column;
    }
}

// Normal is the attribute found on the screen at the start, Colour the argument of SetTextColour,
// and Attribute the byte that the next character must get.
struct ColourCase {
    uint8_t Normal;
    uint8_t Colour;
    uint8_t Attribute;
};

class SetTextColour_ : public testing::TestWithParam<ColourCase> {};

TEST_P(SetTextColour_, SixteenAndUpBlinkWithTheLowFourBitsAndKeepTheBackground)
{
    test::TestPc pc({}, false);
    // A text cell is one word with the character in the low byte and the attribute in the high
    // byte. It must be in place before ConsoleStart, which takes the normal attribute from the
    // cell under the cursor.
    PokeWord({ColourTextSegment, 0}, static_cast<uint16_t>(GetParam().Normal << 8 | ' '));
    ConsoleStart();
    SetTextColour(GetParam().Colour);
    WriteText("a");
    EXPECT_EQ(AttributeAt(pc, 0, 0), GetParam().Attribute);
}

// With normal 0x17, colour 0xF3 keeps background 1, takes 3 as the foreground and adds the blink
// bit 0x80, which gives 0x93. With normal 0x97, colour 2 gives 0x12, because the blink bit of the
// old screen is dropped.
INSTANTIATE_TEST_SUITE_P(Colours, SetTextColour_,
                         testing::Values(ColourCase{0x07, 0x0E, 0x0E}, ColourCase{0x07, 0x10, 0x80},
                                         ColourCase{0x07, 0x1E, 0x8E}, ColourCase{0x17, 0xF3, 0x93},
                                         ColourCase{0x97, 0x02, 0x12}, ColourCase{0x17, 0x0F, 0x1F}),
                         [](const testing::TestParamInfo<ColourCase>& info) {
                             return "On" + test::Hex(info.param.Normal) + "Colour" + test::Hex(info.param.Colour);
                         });

TEST(ConsoleStart, TheNormalAttributeIsTheOneUnderTheCursorWithoutBlink)
{
    test::TestPc pc({}, false);
    // The BIOS call takes the row first and counts from 0, so it names the same cell as the offset
    // in the next statement.
    BiosSetCursorPosition(3, 4);
    // The cell holds a blank with attribute 0xCE. Without the blink bit 0x80 that leaves the 0x4E
    // expected below.
    PokeWord({ColourTextSegment, (3 * 80 + 4) * 2}, 0xCE20);
    ConsoleStart();
    // The mode change homes the cursor, so "n" lands in the top left cell, and it applies the
    // normal attribute that ConsoleStart remembered.
    SetTextMode(3);
    WriteText("n");
    EXPECT_EQ(AttributeAt(pc, 0, 0), 0x4E);
}

// The video mode in force before ConsoleStart and the one that must be in force after it.
struct StartMode {
    uint8_t Before;
    uint8_t After;
};

class ConsoleStart_ : public testing::TestWithParam<StartMode> {};

TEST_P(ConsoleStart_, KeepsTextModesAndReplacesOthersByMode3)
{
    test::TestPc pc({}, false);
    BiosSetVideoMode(GetParam().Before);
    ConsoleStart();
    EXPECT_EQ(BiosGetVideoMode(), GetParam().After);
    // The console's own mode value has to agree with the BIOS mode, whether the mode was kept or
    // replaced.
    EXPECT_EQ(CurrentModeValue(), GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(Modes, ConsoleStart_,
                         testing::Values(StartMode{0x13, 3}, StartMode{3, 3}, StartMode{7, 7}, StartMode{2, 2}),
                         [](const testing::TestParamInfo<StartMode>& info) {
                             return "Mode" + test::Hex(info.param.Before);
                         });

TEST(ConsoleStart, WritesToMonochromeTextMemoryInMode7)
{
    test::TestPc pc({}, false);
    BiosSetVideoMode(VideoMode::Monochrome80x25);
    ConsoleStart();
    WriteText("m");
    EXPECT_EQ(PeekByte({MonochromeTextSegment, 0}), 'm');
    // TextRows has to follow the mode to the monochrome memory as well, or it would miss the
    // character just found there.
    EXPECT_EQ(pc.TextRows()[0].substr(0, 1), "m");
}

// Set is the value given to SetTextMode, and Reads is what CurrentModeValue reports afterwards.
// The two differ when Set names a mode that is not a text mode.
struct ModeValueCase {
    uint16_t Set;
    uint16_t Reads;
    uint8_t Rows;
};

class SetTextMode_ : public testing::TestWithParam<ModeValueCase> {};

TEST_P(SetTextMode_, SelectsTheModeAndTheRows)
{
    test::TestPc pc;
    SetTextMode(GetParam().Set);
    EXPECT_EQ(CurrentModeValue(), GetParam().Reads);
    EXPECT_EQ(BiosScreenRows(), GetParam().Rows);
    EXPECT_EQ(pc.TextRows().size(), GetParam().Rows);
}

// The bit 0x100 asks for 50 rows and survives when the mode in the low byte is replaced: 0x113
// becomes 0x103, while a plain 25 becomes 3 with 25 rows.
INSTANTIATE_TEST_SUITE_P(Values, SetTextMode_,
                         testing::Values(ModeValueCase{0x103, 0x103, 50}, ModeValueCase{3, 3, 25},
                                         ModeValueCase{25, 3, 25}, ModeValueCase{0x113, 0x103, 50},
                                         ModeValueCase{7, 7, 25}, ModeValueCase{0x100 + 25, 0x103, 50}),
                         [](const testing::TestParamInfo<ModeValueCase>& info) {
                             return "Set" + test::Hex(info.param.Set);
                         });

TEST(SetTextMode, ClearsHomesAndReturnsToTheNormalAttribute)
{
    test::TestPc pc;
    // Colour, cursor and text are all changed first, so that each of the three resets done by
    // SetTextMode can be seen.
    SetTextColour(0x1C);
    MoveCursor(10, 10);
    WriteText("old");
    SetTextMode(0x103);
    WriteText("new");
    EXPECT_EQ(pc.TextRows()[0].substr(0, 3), "new");
    EXPECT_EQ(pc.TextRows()[9].substr(9, 3), "   ");
    EXPECT_EQ(AttributeAt(pc, 0, 0), 0x07);
}

TEST(ClearScreen, BlanksEveryCellInTheCurrentAttributeAndHomesTheCursor)
{
    test::TestPc pc;
    // The tall mode makes row 49 the last one, so a clear that stopped after 25 rows would fail at
    // the far corner.
    SetTextMode(0x103);
    SetTextColour(0x0A);
    MoveCursor(5, 5);
    ClearScreen();
    EXPECT_EQ(AttributeAt(pc, 0, 0), 0x0A);
    EXPECT_EQ(AttributeAt(pc, 49, 79), 0x0A);
    // The values start away from 0, so a cursor call that left them alone could not pass for a
    // homed cursor.
    uint8_t row = 9;
    uint8_t column = 9;
    BiosGetCursorPosition(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
}

// Column and Row count from 1. Moves tells whether the position lies on the 25-row screen, so that
// the cursor has to follow.
struct CursorCase {
    uint8_t Column;
    uint8_t Row;
    bool Moves;
};

class MoveCursor_ : public testing::TestWithParam<CursorCase> {};

TEST_P(MoveCursor_, IsIgnoredOutsideTheScreen)
{
    test::TestPc pc;
    // A starting point that none of the cases asks for: an ignored call must leave the cursor
    // exactly here.
    BiosSetCursorPosition(1, 1);
    MoveCursor(GetParam().Column, GetParam().Row);
    uint8_t row = 0;
    uint8_t column = 0;
    BiosGetCursorPosition(row, column);
    if (GetParam().Moves) {
        EXPECT_EQ(row, GetParam().Row - 1);
        EXPECT_EQ(column, GetParam().Column - 1);
    } else {
        EXPECT_EQ(row, 1);
        EXPECT_EQ(column, 1);
    }
}

// Both corners of the screen are accepted, and each of the four edges is overstepped by one:
// column 0, row 0, column 81 and row 26.
INSTANTIATE_TEST_SUITE_P(Positions, MoveCursor_,
                         testing::Values(CursorCase{1, 1, true}, CursorCase{80, 25, true}, CursorCase{0, 5, false},
                                         CursorCase{5, 0, false}, CursorCase{81, 5, false}, CursorCase{5, 26, false}),
                         [](const testing::TestParamInfo<CursorCase>& info) {
                             return "Column" + std::to_string(info.param.Column) + "Row" +
                                    std::to_string(info.param.Row);
                         });

TEST(MoveCursor, ReachesRow50InTheTallMode)
{
    test::TestPc pc;
    SetTextMode(0x103);
    // Column 79 leaves one cell free. A character in column 80 of the bottom row would wrap and
    // scroll the row away before the check.
    MoveCursor(79, 50);
    WriteText("e");
    EXPECT_EQ(pc.TextRows()[49].substr(78), "e ");
}

class AppendDecimal_ : public testing::TestWithParam<std::pair<int32_t, std::string>> {};

TEST_P(AppendDecimal_, AppendsDecimalWithoutPadding)
{
    ShortString<20> text;
    // The text is not empty beforehand, which shows that the number is added behind it and does
    // not replace it.
    text.Assign("n=");
    AppendDecimal(text, GetParam().first);
    // The string is built from the stored length, so the check does not depend on a terminator.
    EXPECT_EQ(std::string(text.Text, text.Length), "n=" + GetParam().second);
}

// INT32_MIN is the critical value: its magnitude, 2147483648, does not fit into an int32_t, so a
// plain negation would overflow.
INSTANTIATE_TEST_SUITE_P(Numbers, AppendDecimal_,
                         testing::Values(std::pair{0, std::string("0")}, std::pair{7, std::string("7")},
                                         std::pair{1200, std::string("1200")}, std::pair{-45, std::string("-45")},
                                         std::pair{INT32_MAX, std::string("2147483647")},
                                         std::pair{INT32_MIN, std::string("-2147483648")}),
                         [](const testing::TestParamInfo<std::pair<int32_t, std::string>>& info) {
                             return (info.param.first < 0 ? "Minus" : "") + test::CaseName(info.param.second);
                         });

// One press of an extended key takes two reads. The scan code 0x48 must come before the x pressed
// later, and KeyAvailable has to report it between the two reads.
TEST(ReadKey, AnExtendedKeyGivesZeroThenItsScanCode)
{
    test::TestPc pc;
    pc.PressKey("Up");
    pc.PressKey("x");
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyAvailable()) << "the scan code waits";
    EXPECT_EQ(ReadKey(), 0x48);
    EXPECT_EQ(ReadKey(), 'x');
    EXPECT_FALSE(KeyAvailable());
}

TEST(KeyAvailable, ConsumesNothing)
{
    test::TestPc pc;
    pc.PressKey("q");
    EXPECT_TRUE(KeyAvailable());
    EXPECT_TRUE(KeyAvailable());
    EXPECT_EQ(ReadKey(), 'q');
}

TEST(Delay, LetsThatMuchMachineTimePass)
{
    test::TestPc pc;
    // Time is counted in machine ticks, so the result does not depend on the speed of the host. A
    // delay of 0 must not advance the clock at all, and 250 ms must advance it by exactly a
    // quarter of a second.
    uint64_t start = pc.MachineTicks();
    Delay(0);
    EXPECT_EQ(pc.MachineTicks(), start);
    Delay(250);
    EXPECT_EQ(pc.MachineTicks() - start, 250 * host::TicksPerSecond / 1000);
}

using CtrlBreakDeathTest = testing::Test;

TEST(CtrlBreakDeathTest, TheNextWriteExitsWith255)
{
    EXPECT_EXIT(
        {
            test::TestPc pc;
            pc.PressKey("Ctrl-Break");
            WriteText("a");
        },
        testing::ExitedWithCode(255), "");
}

TEST(CtrlBreakDeathTest, TheNextKeyReadExitsWith255)
{
    EXPECT_EXIT(
        {
            test::TestPc pc;
            pc.PressKey("Ctrl-Break");
            (void)ReadKey();
        },
        testing::ExitedWithCode(255), "");
}

// The break comes while the line is written; the check waits for its line end.
TEST(CtrlBreakDeathTest, ALineIsWrittenWholeBeforeTheCaretC)
{
    // The parent process creates the folder and the child writes its last screen there, because
    // the child's memory is gone once it has exited.
    const std::filesystem::path folder = test::MakeTestScratchFolder();
    EXPECT_EXIT(
        {
            test::TestPc pc({{"PC_SNAPSHOTS", "exit"}, {"PC_OUT", folder.string()}});
            pc.PressKey("Ctrl-Break");
            WriteLine("one line");
        },
        testing::ExitedWithCode(255), "");
    const std::vector<std::string> rows = test::FileLines(folder / "frame-exit.txt");
    // The rows are already in memory, so the folder goes before the checks and a failed ASSERT
    // cannot leave it behind.
    std::filesystem::remove_all(folder);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 9), "one line ");
    EXPECT_EQ(rows[1].substr(0, 3), "^C ");
}

TEST(CtrlBreak, GoesToTheSystemWhileItsVectorsAreInForce)
{
    test::TestPc pc;
    // From here on the system's handlers are in force, so the break has to reach
    // TakeSystemCtrlBreak and not the program.
    SwapVectors();
    pc.PressKey("Ctrl-Break");
    EXPECT_FALSE(TakeCtrlBreak());
    EXPECT_TRUE(host::TakeSystemCtrlBreak());
    EXPECT_FALSE(host::TakeSystemCtrlBreak()) << "taken once";
    SwapVectors();
    pc.PressKey("Ctrl-Break");
    EXPECT_FALSE(host::TakeSystemCtrlBreak());
    EXPECT_TRUE(TakeCtrlBreak());
}

// As DOS holds a break that no command took: the program's own handler has it
// as soon as it is in force again.
TEST(CtrlBreak, HeldByTheSystemPassesToTheProgramsHandlerWhenItIsBack)
{
    test::TestPc pc;
    SwapVectors();
    pc.PressKey("Ctrl-Break");
    // The break is still pending when the handlers change back. It must move to the program and
    // must not stay with the system as well.
    SwapVectors();
    EXPECT_FALSE(host::TakeSystemCtrlBreak());
    EXPECT_TRUE(TakeCtrlBreak());
}

// Vector 0x24 is one of those exchanged: the first swap must change it and the second must bring
// it back. Vector 0x10 is set between the swaps and must keep its new value.
TEST(SwapVectors, ExchangesTheSavedAndTheInstalledHandlers)
{
    test::TestPc pc;
    FarPointer program = DosGetVector(0x24);
    SwapVectors();
    FarPointer system = DosGetVector(0x24);
    EXPECT_FALSE(system.Segment == program.Segment && system.Offset == program.Offset);
    DosSetVector(0x10, {0x1234, 0x5678});  // not one of the program's: untouched
    SwapVectors();
    EXPECT_EQ(DosGetVector(0x24).Offset, program.Offset);
    EXPECT_EQ(DosGetVector(0x10).Segment, 0x1234);
}

// The port gives the scan code of the last event, with 0x80 added for a release: 0x01 for Esc
// down, 0x81 for Esc up. Reading it takes nothing from the keyboard buffer, so ReadKey still finds
// the key.
TEST(ReadKeyboardPort, ShowsTheLastKeyEventAndConsumesNothing)
{
    test::TestPc pc;
    pc.PressKey("Esc-down");
    EXPECT_EQ(ReadKeyboardPort(), 0x01);
    EXPECT_EQ(ReadKeyboardPort(), 0x01);
    pc.PressKey("Esc-up");
    EXPECT_EQ(ReadKeyboardPort(), 0x81);
    EXPECT_EQ(ReadKey(), 27) << "the press put Esc into the buffer";
}

}  // namespace
