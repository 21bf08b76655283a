// Exec in-process: what a child writes reaches the emulated text screen.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/host/dos_services/dos_services.h"
#include "machine/host/dos_services/file_fingerprint.h"
#include "machine/keyboard.h"
#include "tests/support/case_name.h"
#include "tests/support/test_pc.h"
#include "tests/support/test_folder.h"

namespace {

using test::TestFolder;

std::string Script(const TestFolder& folder, const std::string& name, const std::string& body)
{
    folder.Write(name, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
    return (folder / name).string();
}

uint8_t Exec(const std::string& path, const std::string& tail)
{
    return DosExec(path.c_str(), tail.c_str(), static_cast<uint8_t>(tail.size()));
}

std::string Row(const test::TestPc& pc, size_t row)
{
    std::string text = pc.TextRows()[row];
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(DosExecTest, ShowsTheChildsOutputOnTheScreen)
{
    TestFolder folder;
    std::string printer = Script(folder, "printer", "printf 'plain\\n\\033[1;31mred\\033[0m caf\\303\\251\\n'");
    test::TestPc pc;
    EXPECT_EQ(Exec(printer, ""), DosError::None);
    EXPECT_EQ(Row(pc, 0), "plain");
    EXPECT_EQ(Row(pc, 1), "red caf\xC3\xA9");  // rows come back as UTF-8: the glyph of 82h
}

TEST(DosExecTest, PassesTheTailAsWordsAndCutsItAt126)
{
    TestFolder folder;
    std::string echo = Script(folder, "echoer", "for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo");
    test::TestPc pc;
    EXPECT_EQ(Exec(echo, "/C  pkzip\tA.ZIP A.TXT"), DosError::None);
    EXPECT_EQ(Row(pc, 0), "[/C][pkzip][A.ZIP][A.TXT]");
    std::string tail = std::string(120, 'a') + " bcdefgh";  // 128: the last two characters go
    EXPECT_EQ(Exec(echo, tail), DosError::None);
    EXPECT_EQ(Row(pc, 1) + Row(pc, 2), "[" + std::string(120, 'a') + "][bcdef]");
}

TEST(DosExecTest, EveryChildGetsTheOneTerminalAfresh)
{
    TestFolder folder;
    std::string terminal = Script(folder, "terminal", "echo \"$(tty) $(stty size) $(stty -g | cksum)\"");
    std::string spoiler = Script(folder, "spoiler", "stty raw -echo cols 20 rows 5");
    std::string reader = Script(folder, "reader", "exec bash -c 'read -r -t 10 line; echo \"[$line]\"'");
    // Each child takes two retraces from frame 0 on: x is typed ahead for the
    // spoiler (retrace 3), which never reads it; y for the reader (retrace 7).
    test::TestPc pc({{"PC_KEYS", "3:x,3:Enter,7:y,7:Enter"}});
    SwapVectors();
    EXPECT_EQ(Exec(terminal, ""), DosError::None);
    EXPECT_EQ(Exec(spoiler, ""), DosError::None);
    EXPECT_EQ(Exec(terminal, ""), DosError::None);
    EXPECT_EQ(Exec(reader, ""), DosError::None);
    SwapVectors();
    EXPECT_EQ(Row(pc, 0).find("/dev/pts/"), 0u) << Row(pc, 0);
    EXPECT_NE(Row(pc, 0).find(" 25 80 "), std::string::npos) << Row(pc, 0);
    EXPECT_EQ(Row(pc, 1), Row(pc, 0)) << "the same terminal, with its first modes and size";
    EXPECT_EQ(Row(pc, 2), "[y]");
}

TEST(DosExecTest, RefusesWhatCannotStart)
{
    TestFolder folder;
    folder.Write("data", "not a program");
    std::filesystem::create_directory(folder / "folder");
    test::TestPc pc;
    struct Case {
        std::string Path;
        uint8_t Error;
    };
    const Case cases[] = {
        {"", DosError::FileNotFound},
        {(folder / "missing").string(), DosError::FileNotFound},
        {(folder / "data" / "x").string(), DosError::PathNotFound},
        {(folder / "data").string(), DosError::AccessDenied},
        {(folder / "folder").string(), DosError::AccessDenied},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Exec(c.Path, "/C x"), c.Error) << c.Path;
    }
    EXPECT_EQ(Exec((folder / "missing").string(), "/C x"), DosError::FileNotFound);
    // For the end of the run, a line a path, with the number of starts it failed.
    std::vector<std::string> lines = host::ProgramsNotStarted();
    auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    const std::string quoted = "\"" + folder.Path().string();
    EXPECT_TRUE(has(quoted + "/missing\" could not be started (no such file), so 2 commands did not run"));
    EXPECT_TRUE(has(quoted + "/data/x\" could not be started (Not a directory), so 1 command did not run"));
    EXPECT_TRUE(has(quoted + "/data\" could not be started (not executable), so 1 command did not run"));
    EXPECT_TRUE(has(quoted + "/folder\" could not be started (a folder), so 1 command did not run"));
    EXPECT_EQ(lines.size(), 5u);
}

// What the next command gets of the files read since the last one: each file
// read to its end and unchanged from open to close, as stat sees it then.
TEST(DosExecTest, HandsTheNextCommandTheFilesReadWhole)
{
    TestFolder folder;
    std::string keeper = Script(folder, "keeper", "printf %s \"$NORVIK_FILES_READ\" > \"$1\"");
    folder.Write("WHOLE.TXT", std::string(600, 'w'));
    folder.Write("PART.TXT", std::string(600, 'p'));
    folder.Write("GROWN.TXT", std::string(600, 'g'));
    folder.Write("EMPTY.TXT", "");
    test::TestPc pc;
    test::InFolder inside(folder.Path());
    auto readAll = [](const char* name, uint16_t bytes, const std::function<void()>& meanwhile) {
        uint16_t handle = 0;
        ASSERT_EQ(DosOpenForReading(name, handle), DosError::None) << name;
        char buffer[256];
        uint16_t got = 0;
        for (uint16_t total = 0; total < bytes; total = static_cast<uint16_t>(total + got)) {
            ASSERT_EQ(DosRead(handle, buffer, sizeof buffer, got), DosError::None);
        }
        meanwhile();
        DosClose(handle);
    };
    readAll("WHOLE.TXT", 600, [] {});
    readAll("PART.TXT", 300, [] {});
    readAll("GROWN.TXT", 600, [&folder] { std::ofstream(folder / "GROWN.TXT", std::ios::app) << "g"; });
    readAll("EMPTY.TXT", 0, [] {});
    auto fingerprint = [&folder](const char* name) {
        struct stat status {};
        EXPECT_EQ(stat((folder / name).c_str(), &status), 0);
        return host::FingerprintOf(status);
    };
    ASSERT_EQ(Exec(keeper, (folder / "first").string()), DosError::None);
    ASSERT_EQ(Exec(keeper, (folder / "second").string()), DosError::None);
    std::optional<std::vector<host::FileFingerprint>> first = host::ParseFingerprints(folder.Read("first"));
    ASSERT_TRUE(first) << folder.Read("first");
    EXPECT_EQ(*first, (std::vector<host::FileFingerprint>{fingerprint("WHOLE.TXT"), fingerprint("EMPTY.TXT")}));
    EXPECT_EQ(folder.Read("second"), "");  // handed over once
}

TEST(DosFileTest, CommitsAFileThroughAnyHandle)
{
    TestFolder folder;
    folder.Write("ARCHIVE.ZIP", "archive");
    test::InFolder inside(folder.Path());
    uint16_t handle = 0;
    ASSERT_EQ(DosOpenForReading("ARCHIVE.ZIP", handle), DosError::None);
    EXPECT_EQ(DosCommitFile(handle), DosError::None);
    DosClose(handle);
    EXPECT_EQ(DosCommitFile(handle), DosError::InvalidHandle);
}

// Headless, a child takes two retraces of machine time, however long it runs
// on the wall clock: from frame 0 it ends at the start of frame 2.
TEST(DosExecTest, AChildTakesTwoRetracesWhateverItsWallClockTime)
{
    TestFolder folder;
    std::string quick = Script(folder, "quick", "true");
    std::string slow = Script(folder, "slow", "sleep 0.3; seq 1 100");
    test::TestPc pc;
    EXPECT_EQ(Exec(quick, ""), DosError::None);
    EXPECT_EQ(pc.FramesCompleted(), 2u);
    EXPECT_EQ(Exec(slow, ""), DosError::None);
    EXPECT_EQ(pc.FramesCompleted(), 4u) << "showing its 100 lines, scrolling, took no time either";
    EXPECT_EQ(Row(pc, 23), "100");
}

// Where a key or a Ctrl-Break lands around two children run with the system's
// vectors in force: the keys of a child's first retrace go to it at its
// start, those of its last come after it has ended and wait for the next.
struct Landing {
    const char* Name;
    const char* Keys;
    const char* Rows[2];  // the screen's first two
};

class DosExecKeys : public testing::TestWithParam<Landing> {};

TEST_P(DosExecKeys, LandInTheChildOfTheirRetrace)
{
    TestFolder folder;
    std::string writer = Script(folder, "writer", "echo first");
    std::string reader = Script(folder, "reader", "exec bash -c 'read -r -t 10 line; echo \"[$line]\"'");
    test::TestPc pc({{"PC_KEYS", GetParam().Keys}});
    SwapVectors();
    EXPECT_EQ(Exec(writer, ""), DosError::None);  // retraces 1 and 2
    EXPECT_EQ(Exec(reader, ""), DosError::None);  // retraces 3 and 4
    SwapVectors();
    EXPECT_EQ(Row(pc, 0), GetParam().Rows[0]);
    EXPECT_EQ(Row(pc, 1), GetParam().Rows[1]);
    EXPECT_FALSE(TakeCtrlBreak()) << "the break went to a child";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Frames, DosExecKeys, testing::Values(
    // Interrupted before it has done anything: no "first".
    Landing{"BreakAtAChildsStartStopsItBeforeItDoesAnything", "1:Ctrl-Break,3:z,3:Enter", {"[z]", ""}},
    Landing{"BreakAfterAChildIsHeldForTheNext",               "2:Ctrl-Break",             {"first", ""}},
    Landing{"KeysAfterAChildWaitForTheNext",                  "2:z,2:Enter",              {"first", "[z]"}}),
    test::NamedBy<&Landing::Name>());
// clang-format on

TEST(DosExecTest, ABreakHeldWhenNoChildRunsReachesTheNextChild)
{
    TestFolder folder;
    std::string sleeper = Script(folder, "sleeper", "echo start; sleep 30; echo end");
    test::TestPc pc;
    SwapVectors();
    pc.PressKey("Ctrl-Break");  // between two commands: the system's handler notes it
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Exec(sleeper, ""), DosError::None);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(Row(pc, 0), "");
    pc.PressKey("Ctrl-Break");
    SwapVectors();  // no child came: the program's own handler has it now
    EXPECT_TRUE(TakeCtrlBreak());
}

}  // namespace
