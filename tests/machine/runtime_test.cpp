// Whole runs of a small program through the runtime: settings, exit codes,
// the final screen on standard output and snapshots.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Finished {
    int ExitCode;
    std::string Out;
    std::string Err;
};

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SampleProgram : public testing::Test {
protected:
    fs::path Folder;

    void SetUp() override
    {
        Folder = fs::temp_directory_path() /
                 ("machine-runtime-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }

    Finished Start(const std::map<std::string, std::string>& settings)
    {
        fs::path out = Folder / "stdout";
        fs::path err = Folder / "stderr";
        pid_t child = fork();
        if (child == 0) {
            for (const char* name : {"PC_DISPLAY", "PC_KEYS", "PC_SNAPSHOTS", "PC_OUT", "PC_RECORD",
                                     "PC_STOP_AFTER", "PC_SPEED", "PC_MEMORY"}) {
                unsetenv(name);
            }
            for (const auto& [name, value] : settings) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) {
                _exit(127);
            }
            execl(SAMPLE_PROGRAM, SAMPLE_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(out), ReadWhole(err)};
    }
};

TEST_F(SampleProgram, HeadlessRunWritesTheFinalScreenToStandardOutput)
{
    Finished run = Start({{"PC_KEYS", "0:h,2:i,5:Esc"}});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    std::string first = std::string("Sample program") + std::string(66, ' ') + "\n";
    std::string second = std::string("hiBye") + std::string(75, ' ') + "\n";
    // Down to the cursor's row, after "Bye": two rows of 80 cells and a line feed.
    ASSERT_EQ(run.Out.size(), 2u * 81u);
    EXPECT_EQ(run.Out.substr(0, 81), first);
    EXPECT_EQ(run.Out.substr(81, 81), second);
}

TEST_F(SampleProgram, CtrlBreakEndsWithCaretCAndCode255)
{
    Finished run = Start({{"PC_KEYS", "0:x,3:Ctrl-Break,4:y"}, {"PC_SNAPSHOTS", "exit"}, {"PC_OUT", Folder.string()}});
    EXPECT_EQ(run.ExitCode, 255);
    ASSERT_EQ(run.Out.size(), 2u * 81u) << "the cursor at the start of row 3 adds no row";
    EXPECT_EQ(run.Out.substr(81, 5), "x^C  ");
    EXPECT_EQ(ReadWhole(Folder / "frame-exit.txt").substr(162, 3), "   ") << "the line end came after ^C";
}

struct EndCase {
    const char* Name;
    std::map<std::string, std::string> Settings;
    int ExitCode;
    const char* Message;
};

class RunEnds : public SampleProgram, public testing::WithParamInterface<EndCase> {};

TEST_P(RunEnds, WithItsOwnCodeAndOneLineOnStandardError)
{
    Finished run = Start(GetParam().Settings);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    EXPECT_NE(run.Err.find(GetParam().Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunEnds,
    testing::Values(EndCase{"NoKeyLeft", {{"PC_KEYS", "0:a"}}, 3, "no scripted key is left"},
                    EndCase{"StopAfter", {{"PC_STOP_AFTER", "7"}, {"PC_KEYS", "100:Esc"}}, 4, "stopped after 7 frames"},
                    EndCase{"BadKeys", {{"PC_KEYS", "1:Nope"}}, 2, "PC_KEYS: bad value \"1:Nope\""},
                    EndCase{"BadMemory", {{"PC_MEMORY", "1M"}}, 2, "PC_MEMORY: bad value \"1M\""},
                    EndCase{"BadDisplay", {{"PC_DISPLAY", "vga"}}, 2, "PC_DISPLAY"},
                    EndCase{"BadSpeed", {{"PC_SPEED", "fast"}}, 2, "PC_SPEED"}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.Name; });

TEST_F(SampleProgram, BadSettingIsRefusedBeforeTheProgramStarts)
{
    Finished run = Start({{"PC_SNAPSHOTS", "soon"}, {"PC_KEYS", "0:Esc"}});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "") << "no screen: the program never ran";
}

TEST_F(SampleProgram, TwoRunsGiveIdenticalSnapshots)
{
    std::map<std::string, std::string> settings = {{"PC_KEYS", "0:a,3:b,9:Esc"}, {"PC_SNAPSHOTS", "0,4,exit"}};
    for (const char* run : {"one", "two"}) {
        fs::create_directories(Folder / run);
        settings["PC_OUT"] = (Folder / run).string();
        ASSERT_EQ(Start(settings).ExitCode, 0);
    }
    for (const char* name : {"frame-000000.png", "frame-000004.png", "frame-000004.txt", "frame-exit.png",
                             "frame-exit.txt"}) {
        std::string one = ReadWhole(Folder / "one" / name);
        EXPECT_FALSE(one.empty()) << name;
        EXPECT_EQ(one, ReadWhole(Folder / "two" / name)) << name;
    }
    EXPECT_EQ(ReadWhole(Folder / "one" / "frame-000004.txt").substr(81, 3), "ab ");
}

}  // namespace
