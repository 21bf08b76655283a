// The runner's promise to the suites: a child's whole process group goes when
// its run ends, its handle goes, its time is up or the test's process dies,
// so no program a test started (or a program started by that one) is left
// running after the test.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/test_folder.h"

namespace {

using namespace std::chrono_literals;
using test::TestFolder;

// A shell that starts `sleep 600` in the background and writes its number.
std::vector<std::string> ShellWithBackgroundSleep(const TestFolder& folder, const std::string& then)
{
    return {"/bin/sh", "-c",
            "sleep 600 </dev/null >/dev/null 2>&1 & echo $! > " + (folder / "pid").string() + "; " + then};
}

TEST(ChildProcessTest, TheHandleGoingTakesWhatTheChildStarted)
{
    TestFolder folder;
    pid_t child = 0;
    pid_t grandchild = 0;
    {
        test::ChildProcess shell(ShellWithBackgroundSleep(folder, "wait"));
        child = shell.Id();
        grandchild = test::ProcessIdIn(folder / "pid");
        ASSERT_GT(grandchild, 0);
        EXPECT_FALSE(test::HasEnded(grandchild));
    }
    EXPECT_TRUE(test::HasEnded(child));
    EXPECT_TRUE(test::WaitUntil([&] { return test::HasEnded(grandchild); }, 30s));
}

TEST(ChildProcessTest, AnEndedChildStillTakesItsGroupWhenTheHandleGoes)
{
    TestFolder folder;
    pid_t grandchild = 0;
    {
        test::ChildProcess shell(ShellWithBackgroundSleep(folder, "exit 4"));
        EXPECT_EQ(shell.Wait(30s), 4);
        grandchild = test::ProcessIdIn(folder / "pid");
        ASSERT_GT(grandchild, 0);
        EXPECT_FALSE(test::HasEnded(grandchild));
    }
    EXPECT_TRUE(test::WaitUntil([&] { return test::HasEnded(grandchild); }, 30s));
}

TEST(ChildProcessTest, TheRunEndingTakesWhatTheChildLeftBehind)
{
    TestFolder folder;
    const test::ProcessResult result = test::RunProcess(ShellWithBackgroundSleep(folder, "echo done"));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, "done\n");
    const pid_t grandchild = test::ProcessIdIn(folder / "pid");
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return test::HasEnded(grandchild); }, 30s));
}

// A test that crashes runs no destructor: the child dies with its process.
TEST(ChildProcessTest, TheChildDiesWithTheTestsProcess)
{
    TestFolder folder;
    const auto pidFile = folder / "pid";
    EXPECT_EXIT(
        {
            test::ChildProcess sleeper(
                {"/bin/sh", "-c", "echo $$ > " + pidFile.string() + "; exec sleep 600 </dev/null >/dev/null 2>&1"});
            test::ProcessIdIn(pidFile);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    const pid_t sleeper = test::ProcessIdIn(pidFile);
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return test::HasEnded(sleeper); }, 30s));
}

struct TimeCase {
    const char* What;
    std::string Command;
    int ExitCode;
    bool TimedOut;
};

// clang-format off
const TimeCase TimeCases[] = {
    {"ends in time",                            "echo early; exit 3",          3,   false},
    {"ends by a signal",                        "kill -TERM $$",               128 + SIGTERM, false},
    {"runs past its time",                      "echo early; exec sleep 600",  128 + SIGKILL, true},
    // The shell ends at once; its output stays open in the sleep.
    {"leaves its output open in what it began", "echo early; sleep 600 & exit 0", 0, true},
};
// clang-format on

class RunTime : public testing::TestWithParam<TimeCase> {};

TEST_P(RunTime, EndsAtTheTimeoutWithTheOutputSoFar)
{
    test::ProcessSetup setup;
    setup.Timeout = 2s;
    const test::ProcessResult result = test::RunProcess({"/bin/sh", "-c", GetParam().Command}, setup);
    EXPECT_EQ(result.ExitCode, GetParam().ExitCode);
    EXPECT_EQ(result.TimedOut, GetParam().TimedOut);
    EXPECT_EQ(result.Output, GetParam().Command.starts_with("echo") ? "early\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Runs, RunTime, testing::ValuesIn(TimeCases), test::NamedBy<&TimeCase::What>());

}  // namespace
