// A window asked for where no display server answers: SDL would open one
// that nobody sees and the program would wait unseen for keys, so the run
// is refused with one line before the program starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace host {
namespace {

struct Server {
    const char* Name;
    const char* Settings;  // for env(1)
};

class WindowRefusal : public testing::TestWithParam<Server> {};

TEST_P(WindowRefusal, EndsTheRunWithOneLineAndExitCode2)
{
    const std::filesystem::path folder = ::test::MakeTestScratchFolder();
    const std::filesystem::path errors = folder / "errors.txt";
    // The key echo program waits for keys for ever; timeout's 124 would show an unseen window.
    const std::string run = std::string("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ") + GetParam().Settings +
                            " PC_DISPLAY=window LSAN_OPTIONS=print_suppressions=0:suppressions=" SDL_LEAK_SUPPRESSIONS
                            " XDG_RUNTIME_DIR=" + folder.string() + " timeout 15 " KEY_ECHO_PROGRAM " >/dev/null 2>" +
                            errors.string();
    const int status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    ASSERT_TRUE(std::filesystem::exists(errors));
    std::ifstream file(errors);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "pc: PC_DISPLAY: no window (no display server answers at DISPLAY or WAYLAND_DISPLAY)\n");
}

INSTANTIATE_TEST_SUITE_P(Servers, WindowRefusal,
                         testing::Values(Server{"None", ""}, Server{"DisplayOfNoServer", "DISPLAY=:4711"}),
                         [](const testing::TestParamInfo<Server>& info) { return info.param.Name; });

}  // namespace
}  // namespace host
