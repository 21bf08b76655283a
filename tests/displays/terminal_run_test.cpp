// The terminal display in a real terminal (a tmux pane): the cells it draws
// read back as the headless text screen, keys reach the program, and however
// the program ends the terminal is left as it was, with the last screen on it.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/child_process.h"
#include "tests/displays/headless_reference.h"
#include "tests/displays/tmux_pane.h"
#include "tests/support/scratch_folder.h"

namespace host {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> Trimmed(std::vector<std::string> rows)
{
    for (std::string& row : rows) {
        row = row.substr(0, row.find_last_not_of(' ') + 1);
    }
    return rows;
}

// Runs the program in a pane; when it ends, the shell reports its exit
// code and the terminal's modes.
std::string PaneCommand()
{
    return std::string("PC_DISPLAY=terminal ") + KEY_ECHO_PROGRAM +
           "; echo EXIT=$?; stty -a | grep -ow -e -*icanon -e -*echo -e -*isig | tr '\\n' ' '; sleep 600";
}

TEST(TerminalRun, ShowsTheTextScreenCellForCellAndKeysReachTheProgram)
{
    const auto folder = ::test::MakeTestScratchFolder();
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
    std::vector<std::string> Keys;  // none: SIGTERM to the program
    int ExitCode;
    const char* LastWords;
};

class TerminalEnd : public testing::TestWithParam<EndCase> {};

TEST_P(TerminalEnd, LeavesTheTerminalAsItWasWithTheLastScreenOnIt)
{
    const EndCase& end = GetParam();
    test::TmuxPane pane(80, 30, PaneCommand());  // room below the screen for the shell
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << "nothing drawn";
    EXPECT_EQ(pane.Format("#{cursor_flag}#{wrap_flag}"), "00");  // hidden, no wrap while it runs
    pane.SendKeys({"o", "k"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys: ok"); }, 5s));
    if (end.Keys.empty()) {
        kill(pane.ChildProcessId(), SIGTERM);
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
                         testing::Values(EndCase{"Esc", {"Escape"}, 0, "Bye"},
                                         EndCase{"CtrlCIsCtrlBreak", {"C-c"}, 255, "^C"},
                                         EndCase{"Signal", {}, 128 + SIGTERM, "Keys: ok"}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.Name; });

TEST(TerminalRun, TooSmallATerminalGetsAOneLineHintUntilItIsEnlarged)
{
    test::TmuxPane pane(60, 20, PaneCommand());
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("Terminal too small: 80x25 needed, 60x20 here"); }, 10s))
        << pane.Rows()[0];
    pane.Resize(80, 25);
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Rows()[0] == "Display check \u263A \u2591\u2592\u2593\u2588"; }, 5s))
        << pane.Rows()[0];
    EXPECT_FALSE(pane.Shows("too small"));
}

// PC_DISPLAY unset and no display server: the terminal where standard output
// is one, else headless (the run ends at the key wait, the screen on stdout).
TEST(DefaultDisplay, IsTheTerminalWithoutADisplayServer)
{
    test::TmuxPane pane(80, 25, std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + KEY_ECHO_PROGRAM + "; sleep 600");
    EXPECT_TRUE(test::WaitUntil([&] { return pane.Shows("Keys:"); }, 10s)) << pane.Rows()[0];
}

TEST(DefaultDisplay, IsNoneWhenStandardOutputIsNoTerminal)
{
    const auto output = ::test::MakeTestScratchFolder() / "default-display.txt";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    test::ChildProcess run({KEY_ECHO_PROGRAM}, {{}, {}, output});
    EXPECT_EQ(run.Wait(10s), 3);  // waited for a key with none scripted
    std::ifstream text(output);
    std::string first;
    std::getline(text, first);
    EXPECT_EQ(first.substr(0, 13), "Display check");
}

}  // namespace
}  // namespace host
