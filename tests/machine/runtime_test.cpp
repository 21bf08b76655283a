// Whole runs of a small program through the runtime: settings, exit codes,
// the final screen on standard output and snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the program at SAMPLE_PROGRAM as a child process, steered by environment variables alone,
// and checks what it leaves behind: its exit code, both output streams and the files in a scratch
// folder. Start is the way into every run: it settles the environment, waits for the exit code and
// reads the captured streams back into a Finished. The parameterised fixtures derive from
// SampleProgram and so share its folder and Start. The captures lie in that same folder, so a
// listing of it shows them beside the run's own files.
struct Finished {
    int ExitCode;
    std::string Out;
    std::string Err;
};

class SampleProgram : public testing::Test {
protected:
    fs::path Folder;

    void SetUp() override { Folder = test::MakeTestScratchFolder(); }
    // remove_all deletes a symbolic link itself without following it, so a link to /dev/full made
    // by a test goes and the device stays.
    void TearDown() override { fs::remove_all(Folder); }

    Finished Start(const std::map<std::string, std::string>& settings)
    {
        test::ProcessSetup setup{{}, {}, Folder / "stdout", Folder / "stderr"};
        // These get no value first, so that a setting in the tester's own shell does not steer a
        // run. The loop below must come second: it writes to the same map, and the later
        // assignment wins.
        for (const char* name : {"PC_DISPLAY", "PC_KEYS", "PC_SNAPSHOTS", "PC_OUT", "PC_RECORD", "PC_STOP_AFTER",
                                 "PC_SPEED", "PC_MEMORY"}) {
            setup.Environment[name] = std::nullopt;
        }
        for (const auto& [name, value] : settings) {
            setup.Environment[name] = value;
        }
        const int exitCode = test::RunProcess({SAMPLE_PROGRAM}, setup).ExitCode;
        return {exitCode, test::FileContents(setup.Output), test::FileContents(setup.Errors)};
    }
};

TEST_F(SampleProgram, HeadlessRunWritesTheFinalScreenToStandardOutput)
{
    // Each entry is a frame number and a key. The program echoes h and i on the second row; Esc
    // ends it, and "Bye" follows them.
    Finished run = Start({{"PC_KEYS", "0:h,2:i,5:Esc"}});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // 14 letters and 66 blanks make the 80 cells of a row; with the line feed a row takes 81
    // bytes, so the second starts at offset 81.
    std::string first = std::string("Sample program") + std::string(66, ' ') + "\n";
    std::string second = std::string("hiBye") + std::string(75, ' ') + "\n";
    // Down to the cursor's row, after "Bye": two rows of 80 cells and a line feed.
    ASSERT_EQ(run.Out.size(), 2u * 81u);
    EXPECT_EQ(run.Out.substr(0, 81), first);
    EXPECT_EQ(run.Out.substr(81, 81), second);
}

TEST_F(SampleProgram, CtrlBreakEndsWithCaretCAndCode255)
{
    // The y is due at frame 4, after the break at frame 3, so the row must show x and ^C and
    // nothing more.
    Finished run = Start({{"PC_KEYS", "0:x,3:Ctrl-Break,4:y"}, {"PC_SNAPSHOTS", "exit"}, {"PC_OUT", Folder.string()}});
    EXPECT_EQ(run.ExitCode, 255);
    ASSERT_EQ(run.Out.size(), 2u * 81u) << "the cursor at the start of row 3 adds no row";
    EXPECT_EQ(run.Out.substr(81, 5), "x^C  ");
    // Offset 162 is 2 * 81, the start of the third row, which the text snapshot holds although
    // standard output stops at the row above.
    EXPECT_EQ(test::FileContents(Folder / "frame-exit.txt").substr(162, 3), "   ") << "the line end came after ^C";
}

// Frame 0 is before the program has handlers of its own: the system acts on
// the break as the program starts, before its first line.
TEST_F(SampleProgram, CtrlBreakBeforeTheStartEndsItBeforeItsFirstStep)
{
    Finished run = Start({{"PC_KEYS", "0:x,0:Ctrl-Break"}});
    EXPECT_EQ(run.ExitCode, 255) << run.Err;
    // The exit code is 255 here as in a break taken later, so only the missing first line shows
    // that the break came before the program's own output.
    EXPECT_EQ(run.Out.find("Sample program"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.substr(0, 3), "^C ") << "x went with the buffer";
}

struct EndCase {
    const char* Name;
    std::map<std::string, std::string> Settings;
    int ExitCode;
    const char* Message;
};

// SampleProgram already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class RunEnds : public SampleProgram, public testing::WithParamInterface<EndCase> {};

TEST_P(RunEnds, WithItsOwnCodeAndOneLineOnStandardError)
{
    Finished run = Start(GetParam().Settings);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    EXPECT_NE(run.Err.find(GetParam().Message), std::string::npos) << run.Err;
    // The first line feed is also the last character, hence exactly one line. For empty text both
    // sides would be npos and agree, so it is the message check above that demands some output.
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
}

// In NoKeyLeft the script runs dry after frame 0 while the program still wants a key. In StopAfter
// the Esc at frame 100 lies beyond the limit of 7, so the limit ends the run first. The names
// become part of the test names, which must be unique and hold no blanks or punctuation.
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
    // The Esc at frame 0 would end a started program with code 0, so code 2 and an empty screen
    // show the refusal came first.
    Finished run = Start({{"PC_SNAPSHOTS", "soon"}, {"PC_KEYS", "0:Esc"}});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "") << "no screen: the program never ran";
}

// A slip in a setting's name would lose the setting silently: one warning
// line names the setting meant, and the run goes on without it.
TEST_F(SampleProgram, AVariableThatIsNoSettingIsWarnedOfAndTheRunGoesOn)
{
    // PC_OUT points at the test's folder so that a snapshot, if one were taken after all, would
    // land where the last check looks.
    Finished run = Start({{"PC_SNAPSHOT", "exit"}, {"PC_KEYS", "0:Esc"}, {"PC_OUT", Folder.string()}});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "pc: PC_SNAPSHOT is no setting of the PC and is ignored; did you mean PC_SNAPSHOTS?\n");
    EXPECT_FALSE(fs::exists(Folder / "frame-exit.png"));
}

TEST_F(SampleProgram, TwoRunsGiveIdenticalSnapshots)
{
    std::map<std::string, std::string> settings = {{"PC_KEYS", "0:a,3:b,9:Esc"}, {"PC_SNAPSHOTS", "0,4,exit"}};
    for (const char* run : {"one", "two"}) {
        // The folder must exist before the run, since a missing PC_OUT is refused with code 2.
        fs::create_directories(Folder / run);
        settings["PC_OUT"] = (Folder / run).string();
        ASSERT_EQ(Start(settings).ExitCode, 0);
    }
    for (const char* name :
         {"frame-000000.png", "frame-000004.png", "frame-000004.txt", "frame-exit.png", "frame-exit.txt"}) {
        std::string one = test::FileContents(Folder / "one" / name);
        // Two empty texts would compare equal, so each file must first prove to hold something.
        EXPECT_FALSE(one.empty()) << name;
        EXPECT_EQ(one, test::FileContents(Folder / "two" / name)) << name;
    }
    // By frame 4 the keys of frames 0 and 3 have both been echoed at the start of the second row.
    EXPECT_EQ(test::FileContents(Folder / "one" / "frame-000004.txt").substr(81, 3), "ab ");
}

// A run asked to keep files where none can be made: refused before the
// program starts, rather than running and keeping nothing.
struct UnwritableOut {
    const char* Name;
    const char* Keeps;  // the setting that asks for files
    const char* KeepsValue;
    const char* Out;     // under the test's folder, or absolute
    const char* Reason;  // its start: the system's words follow for /proc
};

class UnwritableOutFolder : public SampleProgram, public testing::WithParamInterface<UnwritableOut> {};

TEST_P(UnwritableOutFolder, IsRefusedWithOneLineBeforeTheProgramStarts)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run starts. Every case makes it, though only AFile points at it.
    std::ofstream(Folder / "a-file") << "not a folder";
    const fs::path out = GetParam().Out[0] == '/' ? fs::path(GetParam().Out) : Folder / GetParam().Out;
    Finished run = Start({{GetParam().Keeps, GetParam().KeepsValue}, {"PC_OUT", out.string()}, {"PC_KEYS", "0:Esc"}});
    EXPECT_EQ(run.ExitCode, 2);
    // The text stops short of the closing bracket because the reason may go on; only this much of
    // the output is compared.
    const std::string line = "pc: PC_OUT: cannot write in \"" + out.string() + "\" (" + GetParam().Reason;
    EXPECT_EQ(run.Err.substr(0, line.size()), line);
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
    EXPECT_EQ(run.Out, "") << "no screen: the program never ran";
}

// MissingAtExitOnly asks for nothing until the end and must still be refused at the start. /proc
// is an existing folder that takes no new files, so looking for the folder is not enough. The last
// case shows that a recording alone brings on the same check.
INSTANTIATE_TEST_SUITE_P(
    Folders, UnwritableOutFolder,
    testing::Values(UnwritableOut{"Missing", "PC_SNAPSHOTS", "0", "missing", "no such folder"},
                    UnwritableOut{"MissingAtExitOnly", "PC_SNAPSHOTS", "exit", "missing/deeper", "no such folder"},
                    UnwritableOut{"AFile", "PC_SNAPSHOTS", "0", "a-file", "not a folder"},
                    UnwritableOut{"Proc", "PC_SNAPSHOTS", "0,exit", "/proc", "no file can be made in it: "},
                    UnwritableOut{"ProcForARecording", "PC_RECORD", "run.gif", "/proc", "no file can be made in it: "}),
    [](const testing::TestParamInfo<UnwritableOut>& info) { return info.param.Name; });

TEST_F(SampleProgram, UnwritableOutFolderWithControlBytesIsShownEscaped)
{
    // Written raw, the line feed would split the one-line message and the escape byte would start
    // a terminal control sequence. The message must show both as visible text, hence the doubled
    // backslashes in the expected string.
    const std::string out = (Folder / "no\n\x1b[2Jsuch").string();
    Finished run = Start({{"PC_SNAPSHOTS", "0"}, {"PC_OUT", out}, {"PC_KEYS", "0:Esc"}});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "pc: PC_OUT: cannot write in \"" + Folder.string() + "/no\\n\\x1b[2Jsuch\" (no such folder)\n");
}

TEST_F(SampleProgram, OutFolderThatTakesFilesKeepsNoProbeBehind)
{
    ASSERT_EQ(Start({{"PC_SNAPSHOTS", "exit"}, {"PC_OUT", Folder.string()}, {"PC_KEYS", "0:Esc"}}).ExitCode, 0);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no set order. Of the four names expected, stderr and
    // stdout are Start's own captures; a leftover probe would be a fifth.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-exit.png", "frame-exit.txt", "stderr", "stdout"}));
}

// A file that fails while the run goes on (the disk full: /dev/full answers
// every write with ENOSPC) is named on standard error, the other files are
// still written, and the run ends with code 5 instead of the program's 0.
struct LostFile {
    const char* Name;
    const char* Full;  // the file that lands on /dev/full
    std::map<std::string, std::string> Settings;
    std::vector<const char*> Kept;
};

class FileLostDuringTheRun : public SampleProgram, public testing::WithParamInterface<LostFile> {};

TEST_P(FileLostDuringTheRun, EndsTheRunWithCode5)
{
    // The link has the exact name the run will write to and must be there before it starts. The
    // folder itself still takes files, so the run is not refused at the start and fails only at
    // this one file.
    fs::create_symlink("/dev/full", Folder / GetParam().Full);
    std::map<std::string, std::string> settings = GetParam().Settings;
    settings["PC_OUT"] = Folder.string();
    // Esc comes at frame 5, so a snapshot lost at frame 3 is lost while the program still has
    // frames to run.
    settings["PC_KEYS"] = "0:a,5:Esc";
    Finished run = Start(settings);
    EXPECT_EQ(run.ExitCode, 5);
    // A lost recording is blamed on PC_RECORD, although PC_OUT gives its folder too; a lost
    // snapshot is blamed on PC_OUT.
    const std::string variable = GetParam().Settings.contains("PC_RECORD") ? "PC_RECORD" : "PC_OUT";
    EXPECT_EQ(run.Err, "pc: " + variable + ": cannot write \"" + (Folder / GetParam().Full).string() + "\"\n");
    for (const char* kept : GetParam().Kept) {
        EXPECT_FALSE(test::FileContents(Folder / kept).empty()) << kept;
    }
}

// Snapshot checks files written before and after the lost one, ExitSnapshotText the picture whose
// text is lost, and Recording a snapshot beside a lost recording.
INSTANTIATE_TEST_SUITE_P(
    Files, FileLostDuringTheRun,
    testing::Values(
        LostFile{"Snapshot",
                 "frame-000003.png",
                 {{"PC_SNAPSHOTS", "0,3,exit"}},
                 {"frame-000000.png", "frame-exit.png", "frame-exit.txt"}},
        LostFile{"ExitSnapshotText", "frame-exit.txt", {{"PC_SNAPSHOTS", "exit"}}, {"frame-exit.png"}},
        LostFile{"Recording", "run.gif", {{"PC_RECORD", "run.gif"}, {"PC_SNAPSHOTS", "0"}}, {"frame-000000.png"}}),
    [](const testing::TestParamInfo<LostFile>& info) { return info.param.Name; });

}  // namespace
