// The window on a real X server (the test runs under xvfb-run): what it shows
// is the beam's picture, keys typed into it reach the program, and closing it
// ends the program as Ctrl-Break does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <numeric>

#include "tests/displays/child_process.h"
#include "tests/displays/headless_reference.h"
#include "tests/displays/x_server.h"
#include "tests/support/scratch_folder.h"

namespace host {
namespace {

using namespace std::chrono_literals;

class WindowRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Connected()) {
            GTEST_SKIP() << "no X server (run under xvfb-run)";
        }
        folder = ::test::MakeTestScratchFolder();
    }

    // Starts the program in a window and waits until its first screen shows.
    void Start(const char* display = "window")
    {
        std::map<std::string, std::string> settings{{"LSAN_OPTIONS", "print_suppressions=0:suppressions=" SDL_LEAK_SUPPRESSIONS}};
        if (display != nullptr) {
            settings["PC_DISPLAY"] = display;
        } else {
            unsetenv("PC_DISPLAY");
        }
        program.emplace(KEY_ECHO_PROGRAM, settings, folder / "stdout.txt");
        ASSERT_TRUE(test::WaitUntil([this] { return server.FindWindow("Emulated PC", program->Id()); }, 10s)) << "no window";
        ASSERT_TRUE(test::WaitUntil(
            [this] {
                const Picture shown = server.Screenshot(720, 400);
                return std::any_of(shown.Dots.begin(), shown.Dots.end(), [](uint32_t dot) { return dot != 0; });
            },
            10s))
            << "the window stays black";
    }

    test::XServer server;
    std::filesystem::path folder;
    std::optional<test::ChildProcess> program;
};

TEST_F(WindowRun, ShowsTheBeamsPictureAndKeysReachTheProgram)
{
    const test::Reference reference =
        test::HeadlessReference(KEY_ECHO_PROGRAM, "1:h,2:i,3:Up,4:Enter,5:!", folder / "headless");
    ASSERT_EQ(reference.Dots.Width, 720);
    Start();
    server.Type({"h", "i", "Up", "Return"});
    server.Type({"Shift_L", "1"}, true);
    Picture shown;
    if (!test::WaitUntil([&] { return (shown = server.Screenshot(720, 400)).Dots == reference.Dots.Dots; }, 5s)) {
        const auto differing = std::inner_product(shown.Dots.begin(), shown.Dots.end(), reference.Dots.Dots.begin(),
                                                  size_t{0}, std::plus<>(), std::not_equal_to<>());
        ADD_FAILURE() << differing << " of 288000 dots differ from the headless snapshot";
    }
    server.Type({"Escape"});
    EXPECT_EQ(program->Wait(10s), 0);
}

// PC_DISPLAY unset where a display server answers: a window, even with
// standard output going to a file.
TEST_F(WindowRun, IsTheDefaultWhereADisplayServerAnswers)
{
    Start(nullptr);
    server.Type({"Escape"});
    EXPECT_EQ(program->Wait(10s), 0);
}

// The window goes at the end; what the program said stays on standard
// output: its rows of 80 cells down to the cursor's, after "Bye".
TEST_F(WindowRun, LeavesTheFinalTextScreenOnStandardOutput)
{
    Start();
    server.Type({"o", "k", "Escape"});
    ASSERT_EQ(program->Wait(10s), 0);
    std::ifstream output(folder / "stdout.txt");
    std::stringstream text;
    text << output.rdbuf();
    const std::string title = "Display check \u263A \u2591\u2592\u2593\u2588";  // 20 cells
    EXPECT_EQ(text.str(), title + std::string(60, ' ') + "\nKeys: ok" + std::string(72, ' ') + "\nBye" +
                              std::string(77, ' ') + "\n");
}

TEST_F(WindowRun, ClosingTheWindowIsCtrlBreak)
{
    Start();
    server.AskWindowToClose();
    EXPECT_EQ(program->Wait(10s), 255);
}

TEST_F(WindowRun, CtrlF12IsCtrlBreak)
{
    Start();
    server.Type({"Control_L", "F12"}, true);
    EXPECT_EQ(program->Wait(10s), 255);
}

}  // namespace
}  // namespace host
