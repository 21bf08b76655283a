// The test terminal keeps the runner's promise: what runs in a pane is gone
// when the pane goes, even a program that ignores the hangup, and when the
// test's process dies without a word.
#include "tests/displays/tmux_pane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using namespace std::chrono_literals;

TEST(TmuxPaneTest, TakesAProgramThatIgnoresTheHangupWithIt)
{
    test::TestFolder folder;
    pid_t shell = 0;
    {
        test::TmuxPane pane(80, 25,
                            "trap '' HUP; echo $$ > " + (folder / "pid").string() + "; while :; do sleep 1; done");
        shell = test::ProcessIdIn(folder / "pid");
        ASSERT_GT(shell, 0);
    }
    EXPECT_TRUE(test::WaitUntil([&] { return test::HasEnded(shell); }, 30s));
}

// A test that crashes runs no destructor: the server dies with its process,
// and the pane's program with the terminal it hung up.
TEST(TmuxPaneTest, GoesWithTheTestsProcess)
{
    test::TestFolder folder;
    const auto pidFile = folder / "pid";
    EXPECT_EXIT(
        {
            test::TmuxPane pane(80, 25, "echo $$ > " + pidFile.string() + "; exec sleep 600");
            test::ProcessIdIn(pidFile);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    const pid_t sleeper = test::ProcessIdIn(pidFile);
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return test::HasEnded(sleeper); }, 30s));
}

}  // namespace
