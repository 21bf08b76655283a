// B-NOXP and INTRO started from a terminal (a tmux pane) of the two common
// sizes, 80x24 and 80x25: what they say at the end stays in the terminal, from
// its first row, with the shell's prompt right below and nothing scrolled away.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/displays/tmux_pane.h"

namespace {

using namespace std::chrono_literals;

constexpr char Prompt[] = "PROMPT$";
// The shell after the program: the prompt, no line end (which would scroll).
const std::string AfterTheProgram = std::string("; printf '") + Prompt + "'; sleep 600";

class ProgramInTerminal : public testing::TestWithParam<int> {
protected:
    void SetUp() override { Folder = ::test::MakeTestScratchFolder(); }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::filesystem::path Folder;
};

// "Total files:" and the count, a line end, and the cursor at the start of
// the next row: the prompt takes that row.
TEST_P(ProgramInTerminal, BnoxpLeavesItsCountLineWithThePromptBelow)
{
    for (const char* name : {"A.TXT", "B.TXT"}) {
        std::ofstream(Folder / name) << "some text\n";
    }
    // A display server named: a command-line program stays in its terminal all the same.
    const std::string command =
        "cd '" + Folder.string() +
        "' && env DISPLAY=:99 COMSPEC=" COMMAND_PATH " PATH=" BIN_FOLDER ":$PATH " B_NOXP_PATH " -d" + AfterTheProgram;
    test::TmuxPane pane(80, GetParam(), command);
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows(Prompt); }, 60s)) << pane.Rows()[0];
    const std::vector<std::string> rows = pane.Rows();
    EXPECT_EQ(rows[0].substr(0, 6), "B-NoxP") << "the banner scrolled away";
    size_t count = 0;
    while (count < rows.size() && rows[count] != "Total files:2") ++count;
    ASSERT_LT(count + 1, rows.size()) << "no count line";
    EXPECT_EQ(rows[count + 1], Prompt);
    EXPECT_TRUE(std::filesystem::exists(Folder / "A.ZIP"));
}

struct PaneSize {
    const char* Name;
    int Columns;
    int Rows;
};

class BnoxpInTerminal : public testing::TestWithParam<PaneSize> {
protected:
    void SetUp() override { Folder = ::test::MakeTestScratchFolder(); }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::filesystem::path Folder;
};

// 27 files take more rows than the screen has: each row that scrolled off the
// screen went into the terminal's scrollback as it scrolled, so the terminal
// holds the whole run, every row once and in order, the last screen's rows
// below those, then the prompt.
TEST_P(BnoxpInTerminal, LeavesItsWholeRunInTheScrollback)
{
    std::set<std::string> names;
    for (int file = 1; file <= 27; ++file) {
        const std::string name = "FILE" + std::string(file < 10 ? "0" : "") + std::to_string(file) + ".TXT";
        std::ofstream(Folder / name) << name << "\n";
        names.insert(name);
    }
    const std::string command = "cd '" + Folder.string() +
                                "' && env COMSPEC=" COMMAND_PATH " PATH=" BIN_FOLDER ":$PATH " B_NOXP_PATH " -d" +
                                AfterTheProgram;
    test::TmuxPane pane(GetParam().Columns, GetParam().Rows, command);
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows(Prompt); }, 60s)) << pane.Rows()[0];
    std::vector<std::string> lines = pane.History();
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    ASSERT_EQ(lines.size(), 3u + 27u + 3u) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(lines[0], "B-NoxP  -  one archive for every file");
    EXPECT_EQ(lines[1], "Made on special request of ZiNK-Ra");
    EXPECT_EQ(lines[2], "");
    std::set<std::string> added;
    for (size_t line = 3; line < 30; ++line) {
        const std::string& text = lines[line];
        ASSERT_EQ(text.substr(0, 10), "  Adding: ") << "row " << line;
        EXPECT_TRUE(added.insert(text.substr(10, 10)).second) << text << " twice";
    }
    EXPECT_EQ(added, names);
    EXPECT_EQ(lines[30], "");
    EXPECT_EQ(lines[31], "Total files:27");
    EXPECT_EQ(lines[32], Prompt);
}

// As tall as the screen, and larger than it (the terminal scrolls its rows
// below the screen too, and its columns right of the screen are cleared).
INSTANTIATE_TEST_SUITE_P(Sizes, BnoxpInTerminal,
                         testing::Values(PaneSize{"80x25", 80, 25}, PaneSize{"100x30", 100, 30}),
                         [](const testing::TestParamInfo<PaneSize>& info) { return info.param.Name; });

// INTRO ends in 80x25 text with its credit on row 1 and the cursor at the
// start of row 2.
TEST_P(ProgramInTerminal, IntroLeavesItsCreditWithThePromptBelow)
{
    const std::string command =
        "cd '" + Folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " INTRO_PATH + AfterTheProgram;
    test::TmuxPane pane(80, GetParam(), command);
    // The intro's half-block picture: upper half blocks fill the pane.
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("\u2580\u2580\u2580\u2580"); }, 20s)) << pane.Rows()[0];
    pane.SendKeys({"Space"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows(Prompt); }, 60s)) << pane.Rows()[0];
    const std::vector<std::string> rows = pane.Rows();
    EXPECT_EQ(rows[0], "TREM intro for NORVIK BBS  -  CaLL +999 55 501234");
    EXPECT_EQ(rows[1], Prompt);
}

// A terminal that takes nothing for a while (a stalled link: script(1)
// relays the program's terminal into a pipe that is not read) must not hold
// the program up: it plays its 350 frames, skipping those the terminal cannot
// take, and only then does the reader start. A program that waited for the
// terminal would never get there.
TEST_P(ProgramInTerminal, AdvertPlaysOnWhileTheTerminalTakesNothing)
{
    const std::string errors = (Folder / "errors").string();
    const std::string code = (Folder / "code").string();
    const std::string run = "PC_DISPLAY=terminal PC_STOP_AFTER=350 " ADVERT_PATH " 2>" + errors + "; echo $? >" + code;
    const std::string command = "script -q -E never -c '" + run + "' /dev/null | { until grep -q 'stopped after' " +
                                errors + " 2>/dev/null; do sleep 0.1; done; cat; }" + AfterTheProgram;
    test::TmuxPane pane(80, GetParam(), command);
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(code) && pane.Shows(Prompt); }, 120s))
        << "the program waited for the terminal";
    std::ifstream codeFile(code);
    int exitCode = -1;
    codeFile >> exitCode;
    EXPECT_EQ(exitCode, 4);  // PC_STOP_AFTER's limit
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramInTerminal, testing::Values(24, 25),
                         [](const testing::TestParamInfo<int>& info) { return "80x" + std::to_string(info.param); });

}  // namespace
