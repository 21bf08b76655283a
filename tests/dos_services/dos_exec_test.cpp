// Exec in-process: what a child writes reaches the emulated text screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos.h"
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
    std::string spoiler = Script(folder, "spoiler", "stty raw -echo cols 20 rows 5; sleep 0.5");
    std::string reader = Script(folder, "reader", "exec bash -c 'read -r -t 10 line; echo \"[$line]\"'");
    // x comes while the spoiler runs, which never reads it; y once the reader waits.
    test::TestPc pc({{"PC_KEYS", "10:x,11:Enter,150:y,151:Enter"}});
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
}

TEST(DosExecTest, TheSystemsCtrlBreakInterruptsTheChild)
{
    TestFolder folder;
    std::string sleeper = Script(folder, "sleeper", "echo start; sleep 30; echo end");
    // Frame 10 comes while the child sleeps: machine time follows the wall clock then.
    test::TestPc pc({{"PC_KEYS", "10:Ctrl-Break"}});
    SwapVectors();  // the system's vectors, as around the run's commands
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Exec(sleeper, ""), DosError::None);
    SwapVectors();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(Row(pc, 0), "start");
    EXPECT_EQ(Row(pc, 1), "");
}

}  // namespace
