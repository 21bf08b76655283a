// The programs in a real terminal (a pseudo-terminal of script(1)) whose
// TERM is "dumb", empty or unset: not one escape code may reach it. B-NOXP
// writes its lines plainly, as headless; ADVERT and INTRO, with no window to
// go to, say in one line that the terminal cannot show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

struct TermCase {
    const char* Name;
    const char* Term;  // nullptr: unset
    const char* Program;
    const char* Display;  // PC_DISPLAY, or "" for unset
    int ExitCode;
    const char* Shown;  // text the terminal must show
};

class DumbTerminal : public testing::TestWithParam<TermCase> {};

TEST_P(DumbTerminal, GetsNoEscapeCode)
{
    const TermCase& run = GetParam();
    test::TestFolder folder;
    folder.Write("A.TXT", "some text\n");
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u PC_KEYS -u PC_DISPLAY -u TERM ";
    command += run.Term ? std::string("TERM=") + run.Term + " " : "";
    command += *run.Display ? std::string("PC_DISPLAY=") + run.Display + " " : "";
    command += "COMSPEC=" COMMAND_PATH " PATH=" BIN_FOLDER ":/usr/bin:/bin " BIN_FOLDER "/" + std::string(run.Program);
    const test::ProcessResult shown =
        test::RunProcess({"/usr/bin/script", "-q", "-e", "-E", "never", "-c", command, "/dev/null"}, {folder.Path()});
    EXPECT_EQ(shown.ExitCode, run.ExitCode) << shown.Output;
    EXPECT_NE(shown.Output.find(run.Shown), std::string::npos) << shown.Output;
    EXPECT_EQ(shown.Output.find('\x1b'), std::string::npos) << "an escape code reached the terminal: " << shown.Output;
    if (run.ExitCode == 2) {
        EXPECT_EQ(std::count(shown.Output.begin(), shown.Output.end(), '\n'), 1) << shown.Output;
        EXPECT_FALSE(folder.Holds("A.ZIP"));
    } else {
        EXPECT_TRUE(folder.Holds("A.ZIP"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DumbTerminal, testing::Values(
    TermCase{"bnoxp dumb",           "dumb",      "b-noxp", "",         0, "Total files:1"},
    TermCase{"bnoxp unset",          nullptr,     "b-noxp", "",         0, "Total files:1"},
    TermCase{"bnoxp empty",          "",          "b-noxp", "",         0, "Total files:1"},
    TermCase{"bnoxp asks terminal",  "dumb",      "b-noxp", "terminal", 2, "PC_DISPLAY: no terminal (TERM=dumb"},
    TermCase{"advert dumb",          "dumb",      "advert", "",         2, "this terminal cannot show"},
    TermCase{"advert unset",         nullptr,     "advert", "",         2, "this terminal cannot show"},
    TermCase{"intro dumb",           "dumb",      "intro",  "",         2, "this terminal cannot show"}),
    test::NamedBy<&TermCase::Name>());
// clang-format on

}  // namespace
