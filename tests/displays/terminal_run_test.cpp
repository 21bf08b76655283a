// The terminal display in a real terminal (a tmux pane): the cells it draws
// read back as the headless text screen, keys reach the program, and however
// the program ends the terminal is left as it was, with the last screen on it.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/host/terminal/half_block_canvas.h"
#include "tests/displays/ansi_screen.h"
#include "tests/support/child_process.h"
#include "tests/displays/headless_reference.h"
#include "tests/displays/tmux_pane.h"
#include "tests/support/scratch_folder.h"

namespace {

using host::HalfBlockCanvas;
using host::TerminalCanvas;
using host::TerminalCell;
using namespace std::chrono_literals;

std::vector<std::string> Trimmed(std::vector<std::string> rows)
{
    for (std::string& row : rows) {
        row = row.substr(0, row.find_last_not_of(' ') + 1);
    }
    return rows;
}

// stty's settings cut down to the three modes the program changes.
constexpr const char* ThreeModes = " -a | grep -ow -e -*icanon -e -*echo -e -*isig | tr '\\n' ' '";

// Runs the program in a pane; when it ends, the shell reports its exit
// code and the terminal's modes. Its standard error goes to `errors`, so that
// a crash report does not scroll the screen away.
std::string PaneCommand(const std::string& errors = "", const char* program = KEY_ECHO_PROGRAM)
{
    return std::string("PC_DISPLAY=terminal ") + program + (errors.empty() ? "" : " 2>" + errors) + "; echo EXIT=$?; " +
           "stty" + ThreeModes + "; sleep 600";
}

// The modes of the pane's terminal as seen from outside, while the program runs or is stopped.
std::string ModesOf(const test::TmuxPane& pane)
{
    return test::RunProcess({"/bin/sh", "-c", "stty -F " + pane.Format("#{pane_tty}") + ThreeModes}).Output;
}

// The pane's cells as a terminal shows them, colours and all; a blank shows
// only its background and a full block only its foreground.
TerminalCanvas PaneCells(const test::TmuxPane& pane, int columns, int rows)
{
    test::AnsiScreen screen(columns, rows);
    std::istringstream lines(pane.Run("capture-pane -p -e -N"));  // -N: the blanks at a line's end too
    std::string line;
    for (int row = 1; std::getline(lines, line); ++row) {
        screen.Write("\x1b[" + std::to_string(row) + ";1H" + line);
    }
    TerminalCanvas cells = screen.Cells();
    for (TerminalCell& cell : cells.Cells) {
        if (cell.Character == ' ') {
            cell.Foreground = cell.Background;
        } else if (cell.Character == 0xDB) {
            cell.Background = cell.Foreground;
        }
    }
    return cells;
}

// Where the pane does not show `canvas` from its top left corner; empty when it does.
std::string PaneDifference(const test::TmuxPane& pane, const TerminalCanvas& canvas, int columns, int rows)
{
    const TerminalCanvas shown = PaneCells(pane, columns, rows);
    for (int row = 0; row < canvas.Rows; ++row) {
        for (int column = 0; column < canvas.Columns; ++column) {
            const TerminalCell& cell = shown.At(column, row);
            const TerminalCell& wanted = canvas.At(column, row);
            if (!host::LookAlike(cell, wanted)) {
                char text[120];
                std::snprintf(text, sizeof text, "cell %d,%d: %02X %06X on %06X, not %02X %06X on %06X", column, row,
                              cell.Character, cell.Foreground, cell.Background, wanted.Character, wanted.Foreground,
                              wanted.Background);
                return text;
            }
        }
    }
    return "";
}

// Mode 13h after text, then frames that change a few pixels in a few rows,
// and a resize between them: the pane shows each picture in the half blocks
// a canvas made afresh from the headless picture holds.
TEST(TerminalRun, ShowsMode13hInHalfBlocksAsFewPixelsChangeAndAfterAResize)
{
    const auto folder = ::test::MakeTestScratchFolder();
    test::TmuxPane pane(100, 52,
                        std::string("COLORTERM=truecolor PC_DISPLAY=terminal ") + PIXEL_STEPS_PROGRAM +
                            " 2>/dev/null; sleep 600");
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Pixel steps"); }, 10s)) << "nothing drawn";
    const struct {
        std::vector<std::string> Typed;
        const char* Keys;  // all typed so far, as PC_KEYS
        int Columns;
        int Rows;
    } steps[] = {
        {{"Enter"}, "1:Enter", 100, 52},
        {{"a"}, "1:Enter,2:a", 100, 52},
        {{"b", "c"}, "1:Enter,2:a,3:b,4:c", 100, 52},
        {{}, "1:Enter,2:a,3:b,4:c", 90, 40},
        {{"d"}, "1:Enter,2:a,3:b,4:c,5:d", 90, 40},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Keys);
        pane.Resize(s.Columns, s.Rows);
        pane.SendKeys(s.Typed);
        const test::Reference reference =
            test::HeadlessReference(PIXEL_STEPS_PROGRAM, s.Keys, folder / ("headless-" + std::to_string(step++)));
        ASSERT_EQ(reference.Dots.Width, 640);
        HalfBlockCanvas fresh;
        const TerminalCanvas expected = fresh.Update(reference.Dots, s.Columns, s.Rows);
        ASSERT_GT(expected.Rows, 0);
        std::string difference;
        EXPECT_TRUE(test::WaitUntil(
            [&] { return (difference = PaneDifference(pane, expected, s.Columns, s.Rows)).empty(); }, 5s))
            << difference;
    }
    pane.SendKeys({"Escape"});
    std::filesystem::remove_all(folder);
}

TEST(TerminalRun, ShowsTheTextScreenCellForCellAndKeysReachTheProgram)
{
    const auto folder = test::MakeTestScratchFolder();
    const test::Reference reference = test::HeadlessReference(KEY_ECHO_PROGRAM, "1:h,2:i,3:Up,4:Enter,5:!", folder);
    test::TmuxPane pane(80, 25, PaneCommand());
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << "nothing drawn";
    pane.SendKeys({"h", "i", "Up", "Enter", "!"});
    const std::vector<std::string> expected = Trimmed(reference.Rows);
    std::vector<std::string> shown;
    EXPECT_TRUE(test::WaitUntil([&] { return (shown = pane.Rows()) == expected; }, 5s))
        << "row 1: \"" << (shown.size() > 1 ? shown[1] : "") << "\"";
}

struct EndCase {
    const char* Name;
    std::vector<std::string> Keys;  // none: the signal to the program
    int Signal;
    int ExitCode;
    const char* LastWords;
};

// A crash's usual course: AddressSanitizer's report and exit code 1 where it
// watches, else death by the signal.
#ifdef __SANITIZE_ADDRESS__
constexpr int SegmentationFaultExit = 1;
#else
constexpr int SegmentationFaultExit = 128 + SIGSEGV;
#endif

// A run in a pane whose standard error goes to a folder of its own.
class PaneRun : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(Folder); }

    const std::filesystem::path Folder = test::MakeTestScratchFolder();
};

class TerminalEnd : public PaneRun, public testing::WithParamInterface<EndCase> {};

TEST_P(TerminalEnd, LeavesTheTerminalAsItWasWithTheLastScreenOnIt)
{
    const EndCase& end = GetParam();
    test::TmuxPane pane(80, 30, PaneCommand((Folder / "errors").string()));  // room below the screen for the shell
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << "nothing drawn";
    EXPECT_EQ(pane.Format("#{cursor_flag}#{wrap_flag}"), "00");  // hidden, no wrap while it runs
    pane.SendKeys({"o", "k"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys: ok"); }, 5s));
    if (end.Keys.empty()) {
        kill(pane.ChildProcessId(), end.Signal);
    } else {
        pane.SendKeys(end.Keys);
    }
    const std::string exit = "EXIT=" + std::to_string(end.ExitCode);
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows(exit); }, 10s)) << pane.Rows()[0];
    const std::vector<std::string> rows = pane.Rows();
    EXPECT_EQ(rows[0], "Display check \u263A \u2591\u2592\u2593\u2588");
    EXPECT_NE(rows[1].find("Keys: ok"), std::string::npos);
    EXPECT_TRUE(pane.Shows(end.LastWords));
    // The shell's stty after the program: signals, line editing and echo are back.
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("isig icanon echo"); }, 5s)) << pane.Rows()[27];
    EXPECT_EQ(pane.Format("#{cursor_flag}#{wrap_flag}"), "11");
}

INSTANTIATE_TEST_SUITE_P(Ends, TerminalEnd,
                         testing::Values(EndCase{"Esc", {"Escape"}, 0, 0, "Bye"},
                                         EndCase{"CtrlCIsCtrlBreak", {"C-c"}, 0, 255, "^C"},
                                         EndCase{"Sigterm", {}, SIGTERM, 128 + SIGTERM, "Keys: ok"},
                                         EndCase{"Sigusr1", {}, SIGUSR1, 128 + SIGUSR1, "Keys: ok"},
                                         EndCase{"Sigusr2", {}, SIGUSR2, 128 + SIGUSR2, "Keys: ok"},
                                         EndCase{"Sigalrm", {}, SIGALRM, 128 + SIGALRM, "Keys: ok"},
                                         EndCase{"Sigpipe", {}, SIGPIPE, 128 + SIGPIPE, "Keys: ok"},
                                         EndCase{"Sigxcpu", {}, SIGXCPU, 128 + SIGXCPU, "Keys: ok"},
                                         EndCase{"Sigabrt", {}, SIGABRT, 128 + SIGABRT, "Keys: ok"},
                                         EndCase{"Sigsegv", {}, SIGSEGV, SegmentationFaultExit, "Keys: ok"},
                                         EndCase{"RealTimeSignal", {}, SIGRTMIN + 3, 128 + SIGRTMIN + 3, "Keys: ok"}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.Name; });

// A real fault of the program's code, not a signal from outside: the terminal
// is put back, then the crash runs its usual course.
TEST_F(PaneRun, CrashOfTheProgramLeavesTheTerminalAsItWas)
{
    test::TmuxPane pane(80, 30, PaneCommand((Folder / "errors").string(), CRASH_PROGRAM));
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("About to crash"); }, 10s)) << "nothing drawn";
    pane.SendKeys({"x"});
    const std::string exit = "EXIT=" + std::to_string(SegmentationFaultExit);
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows(exit); }, 10s)) << pane.Rows()[26];
    EXPECT_EQ(pane.Rows()[0], "About to crash");
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("isig icanon echo"); }, 5s)) << pane.Rows()[27];
    EXPECT_EQ(pane.Format("#{cursor_flag}#{wrap_flag}"), "11");
}

// A signal ignored when the program starts (nohup, trap '') stays ignored.
TEST(TerminalRun, SignalIgnoredAtTheStartStaysIgnored)
{
    test::TmuxPane pane(80, 30, "trap '' USR1; " + PaneCommand());
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << "nothing drawn";
    kill(pane.ChildProcessId(), SIGUSR1);
    pane.SendKeys({"o", "k"});
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys: ok"); }, 5s)) << pane.Rows()[1];
    EXPECT_FALSE(pane.Shows("EXIT="));
}

// The PC sends its frames with the kernel's output processing off, and puts
// it back at once: another writer to the terminal still has its line end
// start a line (LF sent as CR LF), as the terminal's own modes say.
TEST(TerminalRun, AnotherWritersLineEndStillStartsALine)
{
    test::TmuxPane pane(80, 30, PaneCommand());
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << "nothing drawn";
    pane.SendKeys({"o", "k"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys: ok"); }, 5s));
    const std::string tty = pane.Format("#{pane_tty}");
    EXPECT_EQ(
        test::RunProcess({"/bin/sh", "-c", "stty -F " + tty + " -a | grep -ow -e -*opost -e -*onlcr | tr '\\n' ' '"})
            .Output,
        "opost onlcr ");
    test::RunProcess({"/bin/sh", "-c", "printf 'zq\\nqz' >" + tty});
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            for (const std::string& row : pane.Rows()) {
                if (row.rfind("qz", 0) == 0) {
                    return true;
                }
            }
            return false;
        },
        5s));
    pane.SendKeys({"Escape"});
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("EXIT=0"); }, 10s));
}

// SIGTSTP from outside (Ctrl-Z is a key here): the terminal is given back
// before the process stops, taken again on SIGCONT, and the screen drawn anew.
TEST(TerminalRun, StoppedFromOutsideGivesTheTerminalBackAndTakesItAgainOnContinue)
{
    test::TmuxPane pane(80, 30, PaneCommand());
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << "nothing drawn";
    pane.SendKeys({"o", "k"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys: ok"); }, 5s));
    const int program = pane.ChildProcessId();
    EXPECT_EQ(ModesOf(pane), "-isig -icanon -echo ");
    kill(program, SIGTSTP);
    EXPECT_TRUE(test::WaitUntil([&] { return ModesOf(pane) == "isig icanon echo "; }, 5s)) << ModesOf(pane);
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Format("#{cursor_flag}#{wrap_flag}") == "11"; }, 5s));
    pane.Reset();  // what shows from here on, the program drew after it went on
    ASSERT_FALSE(pane.Shows("Keys: ok"));
    kill(program, SIGCONT);
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys: ok"); }, 5s)) << pane.Rows()[1];
    EXPECT_EQ(ModesOf(pane), "-isig -icanon -echo ");
    EXPECT_EQ(pane.Format("#{cursor_flag}#{wrap_flag}"), "00");
    pane.SendKeys({"!", "Escape"});
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("EXIT=0"); }, 10s)) << pane.Rows()[1];
    EXPECT_EQ(pane.Rows()[1], "Keys: ok!");
    EXPECT_EQ(pane.Rows()[2], "Bye");
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("isig icanon echo"); }, 5s));
}

// The same as a person meets it: a shell with job control stops the run and
// prompts; `fg` brings the screen back, keys working.
TEST(TerminalRun, StoppedUnderAShellComesBackWithFg)
{
    test::TmuxPane pane(80, 30, "bash --norc --noprofile -i");
    pane.SendKeys({std::string("PC_DISPLAY=terminal ") + KEY_ECHO_PROGRAM, "Enter"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << "nothing drawn";
    pane.SendKeys({"o", "k"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys: ok"); }, 5s));
    kill(pane.ChildProcessId(), SIGTSTP);
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Stopped"); }, 5s));
    EXPECT_EQ(pane.Format("#{cursor_flag}#{wrap_flag}"), "11");
    pane.SendKeys({"fg", "Enter"});
    EXPECT_TRUE(test::WaitUntil([&] { return !pane.Shows("Stopped") && pane.Shows("Keys: ok"); }, 5s));
    EXPECT_EQ(ModesOf(pane), "-isig -icanon -echo ");
    pane.SendKeys({"!", "Escape"});
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("Bye"); }, 5s));
    EXPECT_EQ(pane.Rows()[1], "Keys: ok!");
}

// Fewer than 80 columns: no row of the screen would fit whole.
TEST(TerminalRun, TooNarrowATerminalGetsAOneLineHintUntilItIsEnlarged)
{
    test::TmuxPane pane(60, 20, PaneCommand());
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("Terminal too small: 80x10 needed, 60x20 here"); }, 10s))
        << pane.Rows()[0];
    pane.Resize(80, 25);
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Rows()[0] == "Display check \u263A \u2591\u2592\u2593\u2588"; }, 5s))
        << pane.Rows()[0];
    EXPECT_FALSE(pane.Shows("too small"));
}

// 60 columns for the 80 of the screen: the hint while it runs; at the end the
// last screen stays all the same, each row cut to the terminal's 60 columns
// (the 60th cell the screen's own, not the row's last), the rows that
// scrolled off meanwhile and those above the 20 shown in the scrollback.
TEST(TerminalRun, TooNarrowATerminalKeepsTheLastScreenCutToItsWidth)
{
    test::TmuxPane pane(60, 20, std::string("PC_DISPLAY=terminal ") + KEY_ECHO_PROGRAM + "; printf EXIT=$?; sleep 600");
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Terminal too small"); }, 10s)) << pane.Rows()[0];
    // "Keys: " and 64 keys: the 54th ('a') in column 60.
    std::vector<std::string> keys(53, "x");
    keys.push_back("a");
    keys.insert(keys.end(), 10, "b");
    keys.insert(keys.end(), 24, "Enter");  // the title scrolls off
    keys.push_back("Escape");              // and the keys' row, "Bye" on row 25
    pane.SendKeys(keys);
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("EXIT=0"); }, 10s)) << pane.Rows()[0];
    std::vector<std::string> lines = pane.History();
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    // Two rows scrolled off, then the last screen: 24 blank rows, "Bye", and the shell's line below.
    ASSERT_EQ(lines.size(), 2u + 24u + 2u) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(lines[0], "Display check \u263A \u2591\u2592\u2593\u2588");
    EXPECT_EQ(lines[1], "Keys: " + std::string(53, 'x') + "a");
    for (size_t line = 2; line < 26; ++line) {
        EXPECT_EQ(lines[line], "") << "row " << line;
    }
    EXPECT_EQ(lines[26], "Bye");
    EXPECT_EQ(lines[27], "EXIT=0");
}

struct ShortCase {
    const char* Name;
    int Columns;
    size_t MarkColumn;  // 0-based: the screen's last, or the one after it
};

class ShortTerminal : public testing::TestWithParam<ShortCase> {};

// 24 rows for the 25 of the screen, the cursor on row 25: rows 2-25 show, an
// arrow up says a row is hidden above; at the end it goes, and the prompt
// follows the last row.
TEST_P(ShortTerminal, ShowsTheRowsThatHoldTheCursorWithAMark)
{
    const ShortCase& terminal = GetParam();
    // No line end after the exit code: the pane must not scroll for it.
    test::TmuxPane pane(terminal.Columns, 24,
                        std::string("PC_DISPLAY=terminal ") + KEY_ECHO_PROGRAM + "; printf EXIT=$?; sleep 600");
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << pane.Rows()[0];
    EXPECT_FALSE(pane.Shows("\u2191")) << "nothing is hidden above yet";
    EXPECT_TRUE(pane.Shows("\u2193")) << "row 25 is hidden below";
    pane.SendKeys({"a"});
    pane.SendKeys(std::vector<std::string>(23, "Enter"));  // from row 2 down to row 25
    pane.SendKeys({"z"});
    const std::string marked = "Keys: a" + std::string(terminal.MarkColumn - 7, ' ') + "\u2191";
    std::vector<std::string> rows;
    EXPECT_TRUE(
        test::WaitUntil([&] { return (rows = pane.Rows()).size() == 24 && rows[0] == marked && rows[23] == "z"; }, 10s))
        << "row 1: \"" << rows[0] << "\", row 24: \"" << (rows.size() > 23 ? rows[23] : "") << "\"";
    EXPECT_EQ(pane.Format("#{cursor_flag}"), "0");
    pane.SendKeys({"Escape"});  // a line end scrolls the screen, "Bye" on row 25
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("EXIT=0"); }, 10s)) << pane.Rows()[0];
    rows = pane.Rows();
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[21], "z");
    EXPECT_EQ(rows[22], "Bye");
    EXPECT_EQ(rows[23], "EXIT=0");
    EXPECT_FALSE(pane.Shows("\u2191") || pane.Shows("\u2193")) << "the marks went with the program";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortTerminal,
                         testing::Values(ShortCase{"Exactly80Columns", 80, 79}, ShortCase{"Wider", 100, 80}),
                         [](const testing::TestParamInfo<ShortCase>& info) { return info.param.Name; });

// The terminal's own cursor stands where the VGA's does, and shows as it does.
TEST(TerminalRun, TheTerminalsCursorIsTheVgasCursor)
{
    test::TmuxPane pane(80, 25, PaneCommand());
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << pane.Rows()[0];
    pane.SendKeys({"o", "k"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys: ok"); }, 5s));
    EXPECT_EQ(pane.Format("#{cursor_flag}"), "0") << "the program turned it off";
    pane.SendKeys({"Tab"});
    // Row 2 (y 1), after the 8 characters of "Keys: ok" (x 8).
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Format("#{cursor_flag} #{cursor_x},#{cursor_y}") == "1 8,1"; }, 5s))
        << pane.Format("#{cursor_flag} #{cursor_x},#{cursor_y}");
    // A cell drawn elsewhere moves the terminal's cursor; it goes back.
    pane.SendKeys({"*"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Rows()[0].ends_with("*"); }, 5s)) << pane.Rows()[0];
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Format("#{cursor_flag} #{cursor_x},#{cursor_y}") == "1 8,1"; }, 5s))
        << pane.Format("#{cursor_flag} #{cursor_x},#{cursor_y}");
    pane.SendKeys({"!", "Enter"});
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Format("#{cursor_flag} #{cursor_x},#{cursor_y}") == "1 0,2"; }, 5s))
        << pane.Format("#{cursor_flag} #{cursor_x},#{cursor_y}");
}

struct ColourCase {
    const char* Name;
    const char* Environment;
    const char* DarkGrey;  // what tmux keeps of the shade blocks' colour 8 (DAC 15,15,15 = 55h)
};

class TerminalColours : public testing::TestWithParam<ColourCase> {};

// 256 colours: the grey ramp's 8 + 10 * 8 = 88 (index 232 + 8) lies nearer
// to 55h than the cube's 95 (index 59); 16 colours: bright black, not black.
TEST_P(TerminalColours, DarkGreyStaysVisible)
{
    test::TmuxPane pane(80, 25,
                        std::string("env -u COLORTERM ") + GetParam().Environment + " PC_DISPLAY=terminal " +
                            KEY_ECHO_PROGRAM + "; sleep 600");
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << pane.Rows()[0];
    const std::string shades = pane.Run("capture-pane -p -e -S 0 -E 0");
    const size_t at = shades.find("\u2591");
    ASSERT_NE(at, std::string::npos) << shades;
    const size_t colour = shades.rfind("\x1b[", at);
    ASSERT_NE(colour, std::string::npos) << shades;
    EXPECT_NE(shades.substr(colour, at - colour).find(GetParam().DarkGrey), std::string::npos)
        << shades.substr(colour, at - colour);
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalColours,
                         testing::Values(ColourCase{"Xterm16", "TERM=xterm", "90"},
                                         ColourCase{"Xterm256", "TERM=xterm-256color", "38;5;240"},
                                         ColourCase{"TrueColour", "TERM=xterm COLORTERM=truecolor", "38;2;85;85;85"}),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.Name; });

}  // namespace
