// B-NOXP and INTRO started from a terminal (a tmux pane) of the two common
// sizes, 80x24 and 80x25, and one narrower than their screens, 60x20: what
// they say at the end stays in the terminal, from its first row, with the
// shell's prompt right below and nothing scrolled away.
// And Ctrl-C typed there during a B-NOXP run, while a command runs and between two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "tests/bnoxp/whole_run.h"
#include "tests/support/child_process.h"
#include "tests/displays/headless_reference.h"
#include "tests/support/scratch_folder.h"
#include "tests/displays/tmux_pane.h"

namespace {

using namespace std::chrono_literals;

constexpr char Prompt[] = "PROMPT$";
// The shell after the program: the prompt, no line end (which would scroll).
const std::string AfterTheProgram = std::string("; printf '") + Prompt + "'; sleep 600";

struct PaneSize {
    const char* Name;
    int Columns;
    int Rows;
};

class ProgramInTerminal : public testing::TestWithParam<PaneSize> {
protected:
    void SetUp() override { Folder = test::MakeTestScratchFolder(); }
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
    test::TmuxPane pane(GetParam().Columns, GetParam().Rows, command);
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows(Prompt); }, 60s)) << pane.Rows()[0];
    const std::vector<std::string> rows = pane.Rows();
    EXPECT_EQ(rows[0].substr(0, 6), "B-NoxP") << "the banner scrolled away";
    size_t count = 0;
    while (count < rows.size() && rows[count] != "Total files:2") ++count;
    ASSERT_LT(count + 1, rows.size()) << "no count line";
    EXPECT_EQ(rows[count + 1], Prompt);
    EXPECT_TRUE(std::filesystem::exists(Folder / "A.ZIP"));
}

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
    const std::set<std::string> names = test::WholeRunFileNames();
    for (const std::string& name : names) {
        std::ofstream(Folder / name) << name << "\n";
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
    test::ExpectTheWholeZipRun(lines, names);
    EXPECT_EQ(lines[32], Prompt);
}

// As tall as the screen, larger than it (the terminal scrolls its rows
// below the screen too, and its columns right of the screen are cleared),
// and too small for it (the rows wait until the end, and the last screen's
// rows above those the terminal shows go with them).
INSTANTIATE_TEST_SUITE_P(Sizes, BnoxpInTerminal,
                         testing::Values(PaneSize{"80x25", 80, 25}, PaneSize{"100x30", 100, 30},
                                         PaneSize{"60x20", 60, 20}),
                         [](const testing::TestParamInfo<PaneSize>& info) { return info.param.Name; });

// INTRO ends in 80x25 text with its credit on row 1 and the cursor at the
// start of row 2.
TEST_P(ProgramInTerminal, IntroLeavesItsCreditWithThePromptBelow)
{
    const std::string command =
        "cd '" + Folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " INTRO_PATH + AfterTheProgram;
    test::TmuxPane pane(GetParam().Columns, GetParam().Rows, command);
    // The intro's half-block picture: upper half blocks fill the pane.
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("\u2580\u2580\u2580\u2580"); }, 20s)) << pane.Rows()[0];
    pane.SendKeys({"Space"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows(Prompt); }, 60s)) << pane.Rows()[0];
    const std::vector<std::string> rows = pane.Rows();
    EXPECT_EQ(rows[0], "TREM intro for NORVIK BBS  -  CaLL +999 55 501234");
    EXPECT_EQ(rows[1], Prompt);
}

// The first `columns` characters of a UTF-8 row: what a narrower terminal shows of it.
std::string LeftPart(const std::string& row, int columns)
{
    size_t end = 0;
    for (int column = 0; column < columns && end < row.size(); ++column) {
        do {
            ++end;
        } while (end < row.size() && (static_cast<uint8_t>(row[end]) & 0xC0) == 0x80);
    }
    return row.substr(0, end);
}

// A terminal that takes nothing for a while (a stalled link: script(1)
// relays the program's terminal into a pipe that is not read) must not hold
// the program up: it plays its 350 frames, skipping those the terminal cannot
// take, and only then does the reader start. A program that waited for the
// terminal would never get there. Its last frame still reaches the terminal
// whole: the 80x50 screen's last rows (their left part in a narrower pane),
// as a headless run shows frame 350 (its key comes after that), with the
// prompt on the pane's last row.
TEST_P(ProgramInTerminal, AdvertPlaysOnWhileTheTerminalTakesNothing)
{
    const test::Reference reference = test::HeadlessReference(ADVERT_PATH, "400:Space", Folder / "headless", 350);
    ASSERT_EQ(reference.Rows.size(), 50u);
    const std::string errors = (Folder / "errors").string();
    const std::string code = (Folder / "code").string();
    const std::string run = "PC_DISPLAY=terminal PC_STOP_AFTER=350 " ADVERT_PATH " 2>" + errors + "; echo $? >" + code;
    const std::string command = "script -q -E never -c '" + run + "' /dev/null | { until grep -q 'stopped after' " +
                                errors + " 2>/dev/null; do sleep 0.1; done; cat; }" + AfterTheProgram;
    test::TmuxPane pane(GetParam().Columns, GetParam().Rows, command);
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(code) && pane.Shows(Prompt); }, 120s))
        << "the program waited for the terminal";
    std::ifstream codeFile(code);
    int exitCode = -1;
    codeFile >> exitCode;
    EXPECT_EQ(exitCode, 4);  // PC_STOP_AFTER's limit
    const std::vector<std::string> rows = pane.Rows();
    const int shown = GetParam().Rows;
    ASSERT_EQ(rows.size(), static_cast<size_t>(shown));
    for (int row = 0; row + 1 < shown; ++row) {
        std::string expected = LeftPart(reference.Rows[50 - shown + 1 + row], GetParam().Columns);
        expected = expected.substr(0, expected.find_last_not_of(' ') + 1);
        EXPECT_EQ(rows[row], expected) << "row " << row;
    }
}

// "b-noxp -d" on A.TXT and B.TXT in a pane, with a stand-in pkzip first on
// PATH that does `forA` when it packs A.TXT and is the real one otherwise.
class BnoxpBreakInTerminal : public testing::Test {
protected:
    void SetUp() override
    {
        Folder = ::test::MakeTestScratchFolder();
        std::filesystem::create_directory(Folder / "work");
        std::filesystem::create_directory(Folder / "bin");
        for (const char* name : {"A.TXT", "B.TXT"}) {
            std::ofstream(Folder / "work" / name) << "some text\n";
        }
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::unique_ptr<test::TmuxPane> Start(const std::string& forA)
    {
        const std::filesystem::path standIn = Folder / "bin" / "pkzip";
        std::ofstream(standIn) << "#!/bin/sh\nif [ \"$2\" = A.TXT ]; then " << forA
                               << "; fi\nexec " BIN_FOLDER "/pkzip \"$@\"\n";
        std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
        const std::string command = "cd '" + (Folder / "work").string() + "' && env COMSPEC=" COMMAND_PATH " PATH='" +
                                    (Folder / "bin").string() +
                                    ":" BIN_FOLDER ":'\"$PATH\" " B_NOXP_PATH " -d; echo $? >'" +
                                    (Folder / "code").string() + "'" + AfterTheProgram;
        return std::make_unique<test::TmuxPane>(80, 25, command);
    }
    int ExitCode() const
    {
        int code = -1;
        std::ifstream(Folder / "code") >> code;
        return code;
    }
    bool Holds(const char* name) const { return std::filesystem::exists(Folder / "work" / name); }
    bool SoundArchive(const char* name) const
    {
        return Holds(name) && test::RunProcess({"/usr/bin/unzip", "-tq", name}, {Folder / "work", {}}).ExitCode == 0;
    }

    std::filesystem::path Folder;
};

TEST_F(BnoxpBreakInTerminal, CtrlCDuringACommandInterruptsItAndTheRunGoesOn)
{
    auto pane = Start("echo packing; exec sleep 60");
    ASSERT_TRUE(test::WaitUntil([&] { return pane->Shows("packing"); }, 60s)) << pane->Rows()[0];
    pane->SendKeys({"C-c"});
    ASSERT_TRUE(test::WaitUntil([&] { return pane->Shows(Prompt); }, 40s)) << "the command was not interrupted";
    EXPECT_TRUE(pane->Shows("A.TXT kept: no archive named A.ZIP"));
    EXPECT_TRUE(pane->Shows("Total files:2"));
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_TRUE(Holds("A.TXT"));
    EXPECT_FALSE(Holds("B.TXT"));
    EXPECT_TRUE(SoundArchive("B.ZIP"));
}

// The stand-in packs A.TXT, then stops b-noxp (its parent: the interpreter
// execs the archiver) and ends. With b-noxp stopped as the packing command has
// ended, Ctrl-C is typed; once b-noxp goes on, the break comes with no command
// running. It is held, and interrupts the delete command at its start.
TEST_F(BnoxpBreakInTerminal, CtrlCBetweenPackingAndDeleteInterruptsTheDelete)
{
    const std::string standIn = (Folder / "stand-in").string();
    auto pane = Start(BIN_FOLDER "/pkzip \"$@\"; echo $$ >" + standIn + ".tmp; mv " + standIn + ".tmp " + standIn +
                      "; kill -STOP $PPID; exit 0");
    pid_t standInPid = 0;
    ASSERT_TRUE(test::WaitUntil([&] { return (std::ifstream(standIn) >> standInPid).good(); }, 60s));
    auto ended = [&] {
        std::string stat;
        std::getline(std::ifstream("/proc/" + std::to_string(standInPid) + "/stat"), stat);
        const size_t state = stat.rfind(')') + 2;
        return stat.size() > state && stat[state] == 'Z';
    };
    ASSERT_TRUE(test::WaitUntil(ended, 30s)) << "the packing command has not ended";
    const pid_t bnoxp = pane->ChildProcessId();
    ASSERT_GT(bnoxp, 0);
    pane->SendKeys({"C-c"});
    // Until the Ctrl-C waits, unread, in the terminal of the stopped b-noxp.
    const std::string tty = pane->Format("#{pane_tty}");
    auto typed = [&] {
        int terminal = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        int waiting = 0;
        bool seen = terminal >= 0 && ioctl(terminal, FIONREAD, &waiting) == 0 && waiting > 0;
        if (terminal >= 0) {
            close(terminal);
        }
        return seen;
    };
    ASSERT_TRUE(test::WaitUntil(typed, 30s)) << tty;
    ASSERT_EQ(kill(bnoxp, SIGCONT), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return pane->Shows(Prompt); }, 60s)) << pane->Rows()[0];
    EXPECT_TRUE(pane->Shows("Total files:2"));
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_TRUE(Holds("A.TXT")) << "deleted: the break was lost";
    EXPECT_TRUE(SoundArchive("A.ZIP"));
    EXPECT_FALSE(Holds("B.TXT"));
    EXPECT_TRUE(SoundArchive("B.ZIP"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramInTerminal,
                         testing::Values(PaneSize{"80x24", 80, 24}, PaneSize{"80x25", 80, 25},
                                         PaneSize{"60x20", 60, 20}),
                         [](const testing::TestParamInfo<PaneSize>& info) { return info.param.Name; });

class AdvertInTerminal : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(Folder); }

    const std::filesystem::path Folder = ::test::MakeTestScratchFolder();
};

constexpr char WholeScreenHint[] = "80x50 screen: a terminal of 80x50 or more shows it whole";

// 80x50 in 24 rows: the first row says once which size shows the whole
// picture, then gives way to the picture's row; the hint never reaches the
// scrollback.
TEST_F(AdvertInTerminal, ShorterTerminalSaysOnceWhichSizeShowsTheWholeScreen)
{
    test::TmuxPane pane(80, 24, "cd '" + Folder.string() + "' && PC_DISPLAY=terminal " ADVERT_PATH "; sleep 600");
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Rows()[0] == WholeScreenHint; }, 10s)) << pane.Rows()[0];
    EXPECT_TRUE(test::WaitUntil([&] { return !pane.Shows(WholeScreenHint); }, 10s)) << "the hint stayed";
    EXPECT_TRUE(pane.Shows("\u2191")) << "the mark for the rows above";
    std::this_thread::sleep_for(1s);
    for (const std::string& line : pane.History()) {
        EXPECT_EQ(line.find("80x50 screen"), std::string::npos) << line;
    }
}

// The VGA draws its cursor under the picture black on black, where nothing
// shows: the terminal's cursor, in its own colour, stays hidden there, in
// every phase of the VGA's blink (16 frames on, 16 off: 0.46 s a period).
TEST_F(AdvertInTerminal, CursorDrawnInItsCellsBackgroundIsNotShown)
{
    test::TmuxPane pane(80, 50, "cd '" + Folder.string() + "' && PC_DISPLAY=terminal " ADVERT_PATH "; sleep 600");
    ASSERT_TRUE(test::WaitUntil([&] { return pane.Shows("QUORiX"); }, 10s)) << pane.Rows()[0];
    for (int sample = 0; sample < 20; ++sample) {
        EXPECT_EQ(pane.Format("#{cursor_flag}"), "0") << "sample " << sample;
        std::this_thread::sleep_for(70ms);
    }
}

}  // namespace
