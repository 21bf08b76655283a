// The host's own options on the real executables: --help and --version are
// answered before the program starts, so B-NOXP packs and deletes nothing
// however the options stand among its switches; any other --option is
// refused with one line, and the folder stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::optional<std::string>>;

// Every file of the folder with what it holds.
std::map<std::string, std::string> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = test::FileContents(entry.path());
    }
    return files;
}

// A folder such as a user would run B-NOXP in by mistake.
void FillWithFiles(const test::TestFolder& folder)
{
    folder.Write("REPORT.TXT", "the report\n");
    folder.Write("README", "read me\n");
    folder.Write("DATA.BIN", std::string(5000, '\x7f'));
}

struct Answer {
    int ExitCode;
    std::string Output;
    std::string Errors;
};

// Runs `program` headless with B-NOXP's interpreter and packer at hand, as ./run gives them.
Answer RunProgram(const std::string& program, const std::vector<std::string>& arguments, const test::TestFolder& folder)
{
    const Environment environment{{"PC_DISPLAY", "none"},
                                  {"PC_KEYS", std::nullopt},
                                  {"COMSPEC", COMMAND_PATH},
                                  {"PATH", test::PathStartingWith(BIN_FOLDER)}};
    std::vector<std::string> command{fs::path(BIN_FOLDER) / program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Its output apart, so that the folder holds only the user's files.
    const test::TestFolder outputs;
    const fs::path out = outputs / "out";
    const fs::path errors = outputs / "errors";
    const int exitCode = test::RunProcess(command, {folder.Path(), environment, out, errors}).ExitCode;
    return {exitCode, test::FileContents(out), test::FileContents(errors)};
}

struct OptionCase {
    const char* Name;
    const char* Program;
    std::vector<std::string> Arguments;
    const char* OutputStart;  // what standard output begins with
};

class AnsweredOption : public testing::TestWithParam<OptionCase> {};

TEST_P(AnsweredOption, ExitsZeroBeforeTheProgramStartsAndLeavesTheFolderAsItWas)
{
    test::TestFolder folder;
    FillWithFiles(folder);
    const auto before = FolderContents(folder.Path());
    const Answer answer = RunProgram(GetParam().Program, GetParam().Arguments, folder);
    EXPECT_EQ(answer.ExitCode, 0) << answer.Errors;
    EXPECT_EQ(answer.Errors, "");
    EXPECT_EQ(answer.Output.rfind(GetParam().OutputStart, 0), 0u) << answer.Output;
    EXPECT_EQ(FolderContents(folder.Path()), before) << "the program ran";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AnsweredOption, testing::Values(
    OptionCase{"bnoxp help",                 "b-noxp", {"--help"},                 "usage: b-noxp [-d] [-arj] ['?']\n"},
    OptionCase{"bnoxp delete then help",     "b-noxp", {"-d", "--help"},           "usage: b-noxp"},
    OptionCase{"bnoxp help then delete",     "b-noxp", {"--help", "-d", "-arj"},   "usage: b-noxp"},
    OptionCase{"bnoxp help before unknown",  "b-noxp", {"-d", "--bogus", "--help"}, "usage: b-noxp"},
    OptionCase{"bnoxp version",              "b-noxp", {"-d", "--version"},        "b-noxp (NORVIK) " NORVIK_VERSION "\n"},
    OptionCase{"advert help",                "advert", {"--help"},                 "usage: advert\n"},
    OptionCase{"advert version",             "advert", {"--version"},              "advert (NORVIK) " NORVIK_VERSION "\n"},
    OptionCase{"intro help",                 "intro",  {"--help"},                 "usage: intro\n"},
    OptionCase{"intro version",              "intro",  {"--version"},              "intro (NORVIK) " NORVIK_VERSION "\n"}),
    test::NamedBy<&OptionCase::Name>());
// clang-format on

// The help names the PC's settings, the keys and the man page.
TEST(HostHelp, NamesEverySettingTheKeysAndTheManual)
{
    test::TestFolder folder;
    for (const char* program : {"advert", "intro", "b-noxp"}) {
        const std::string help = RunProgram(program, {"--help"}, folder).Output;
        for (const char* setting : {"PC_DISPLAY", "PC_KEYS", "PC_SNAPSHOTS", "PC_OUT", "PC_RECORD", "PC_STOP_AFTER",
                                    "PC_SPEED", "PC_MEMORY"}) {
            EXPECT_NE(help.find(std::string("\n  ") + setting + " "), std::string::npos) << program << ": " << setting;
        }
        EXPECT_NE(help.find("\nKeys:\n"), std::string::npos) << program;
        EXPECT_NE(help.find("man "), std::string::npos) << program;
        EXPECT_NE(help.find(std::string(program) + " --help | --version"), std::string::npos) << program;
    }
}

struct RefusedCase {
    const char* Name;
    const char* Program;
    std::vector<std::string> Arguments;
    const char* Named;  // the option the line names
};

class RefusedOption : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOption, GetsOneLineAndExitCode2AndNeverReachesTheProgram)
{
    test::TestFolder folder;
    FillWithFiles(folder);
    const auto before = FolderContents(folder.Path());
    const Answer answer = RunProgram(GetParam().Program, GetParam().Arguments, folder);
    EXPECT_EQ(answer.ExitCode, 2);
    EXPECT_EQ(answer.Output, "") << "the program ran";
    const std::string start = std::string(GetParam().Program) + ": no option \"" + GetParam().Named + "\"";
    EXPECT_EQ(answer.Errors.rfind(start, 0), 0u) << answer.Errors;
    EXPECT_EQ(answer.Errors.find('\n'), answer.Errors.size() - 1) << "not one line: " << answer.Errors;
    EXPECT_EQ(FolderContents(folder.Path()), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RefusedOption, testing::Values(
    RefusedCase{"bnoxp x",             "b-noxp", {"--x"},                 "--x"},
    RefusedCase{"bnoxp after delete",  "b-noxp", {"-d", "--dry-run"},     "--dry-run"},
    RefusedCase{"bnoxp upper case",    "b-noxp", {"--HELP"},              "--HELP"},
    RefusedCase{"bnoxp with a value",  "b-noxp", {"--help=all"},          "--help=all"},
    RefusedCase{"bnoxp dashes alone",  "b-noxp", {"-arj", "--"},          "--"},
    RefusedCase{"bnoxp line end",      "b-noxp", {"--a\nb"},              "--a\\nb"},
    RefusedCase{"advert fullscreen",   "advert", {"--fullscreen"},        "--fullscreen"},
    RefusedCase{"intro x",             "intro",  {"--x"},                 "--x"}),
    test::NamedBy<&RefusedCase::Name>());
// clang-format on

// In a terminal too the help is plain text: no screen is cleared or drawn.
TEST(HostHelp, InATerminalIsPlainTextAndPacksNothing)
{
    test::TestFolder folder;
    FillWithFiles(folder);
    const auto before = FolderContents(folder.Path());
    const std::string command =
        std::string("env TERM=xterm-256color COMSPEC=" COMMAND_PATH " ") + BIN_FOLDER + "/b-noxp -d --help";
    const test::ProcessResult shown =
        test::RunProcess({"/usr/bin/script", "-q", "-e", "-E", "never", "-c", command, "/dev/null"}, {folder.Path()});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Output;
    EXPECT_NE(shown.Output.find("usage: b-noxp"), std::string::npos) << shown.Output;
    EXPECT_EQ(shown.Output.find('\x1b'), std::string::npos) << "an escape code reached the terminal";
    EXPECT_EQ(FolderContents(folder.Path()), before);
}

}  // namespace
