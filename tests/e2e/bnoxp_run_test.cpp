// Whole runs of b-noxp in temporary folders, headless, with the real command
// interpreter and archivers; the archives are checked by unzip -t and arj t.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "tests/bnoxp/whole_run.h"
#include "tests/e2e/bnoxp_environment.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/output_lines.h"
#include "tests/support/test_folder.h"

namespace {

using test::ProcessResult;
using test::TestFolder;
using Environment = std::map<std::string, std::optional<std::string>>;

class BnoxpRunTest : public testing::Test {
protected:
    // `output`: a file for standard output alone; empty: both streams in the result.
    ProcessResult Run(const std::vector<std::string>& parameters, Environment changes = {},
                      const std::filesystem::path& output = {})
    {
        Environment environment = test::HeadlessBnoxpEnvironment();
        for (auto& [name, value] : changes) {
            environment[name] = value;
        }
        std::vector<std::string> arguments{B_NOXP_PATH};
        arguments.insert(arguments.end(), parameters.begin(), parameters.end());
        return test::RunProcess(arguments, {work_.Path(), environment, output});
    }

    int Check(const std::vector<std::string>& arguments)
    {
        return test::RunProcess(arguments, {work_.Path(), {}}).ExitCode;
    }
    std::string Unpacked(const std::string& archive, const std::string& entry)
    {
        return test::RunProcess({"/usr/bin/unzip", "-p", archive, entry}, {work_.Path(), {}}).Output;
    }
    // A stand-in archiver: a shell script put first on PATH.
    std::string PathWithArchiver(const std::string& name, const std::string& script)
    {
        std::filesystem::create_directory(tools_.Path() / "bin");
        std::filesystem::path file = tools_.Path() / "bin" / name;
        tools_.Write("bin/" + name, "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return (tools_.Path() / "bin").string() + ":" + test::PathStartingWith(BIN_FOLDER);
    }
    size_t CountFiles(const std::string& extension)
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(work_.Path())) {
            count += entry.path().extension() == extension ? 1 : 0;
        }
        return count;
    }

    TestFolder work_;
    TestFolder tools_;
};

bool Shows(const ProcessResult& result, const std::string& text)
{
    return result.Output.find(text) != std::string::npos;
}

TEST_F(BnoxpRunTest, PacksEveryFileIntoAnArchiveOfItsOwn)
{
    work_.Write("REPORT.TXT", "report");
    work_.Write("NOTES.DOC", "notes");
    work_.Write("MAKEFILE", "all:");
    ProcessResult result = Run({});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Shows(result, "Total files:3")) << result.Output;
    EXPECT_TRUE(Shows(result, "B-NoxP  -  one archive for every file"));
    for (const char* archive : {"REPORT.ZIP", "NOTES.ZIP", "MAKE.ZIP"}) {
        EXPECT_EQ(Check({"/usr/bin/unzip", "-t", archive}), 0) << archive;
    }
    EXPECT_TRUE(work_.Holds("REPORT.TXT"));  // kept without -d
    EXPECT_EQ(Unpacked("MAKE.ZIP", "MAKEFILE"), "all:");
}

using Command = std::vector<std::string>;

Command UnzipInto(const std::string& archive, const std::string& folder)
{
    return {"/usr/bin/unzip", "-qo", archive, "-d", folder};
}

Command ArjInto(const std::string& archive, const std::string& folder)
{
    return {"/usr/bin/arj", "e", "-y", archive, folder + "/"};
}

struct MoveCase {
    const char* Name;
    Command Switches;
    const char* Extension;
    Command Test;  // the archiver's own, the archive's name to follow
    Command (*Extract)(const std::string& archive, const std::string& folder);
};

// clang-format off
const MoveCase MoveCases[] = {
    {"Zip", {"-d"},         ".ZIP", {"/usr/bin/unzip", "-tqq"}, UnzipInto},
    {"Arj", {"-arj", "-d"}, ".ARJ", {"/usr/bin/arj", "t"},      ArjInto},
};
// clang-format on

class BnoxpMoveTest : public BnoxpRunTest, public testing::WithParamInterface<MoveCase> {};

// Every file goes into the archive of its base name (the name without its
// last four characters): REPORT.TXT and REPORT.DOC share REPORT, LETTER
// goes into LE. Each archive passes its archiver's test and gives back
// every file it took, and the files are gone.
TEST_P(BnoxpMoveTest, MovesEveryFileIntoTheArchiveOfItsBaseName)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"REPORT.TXT", "report text"},
        {"REPORT.DOC", "report document"},
        {"LETTER", std::string(100000, 'L')},
        {"DATA.BIN", std::string(5000, '\x01')},
    };
    for (const auto& [name, contents] : files) {
        work_.Write(name, contents);
    }
    ProcessResult result = Run(GetParam().Switches);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Shows(result, "Total files:4")) << result.Output;
    EXPECT_FALSE(Shows(result, "kept")) << result.Output;
    TestFolder unpacked;
    for (const char* base : {"REPORT", "LE", "DATA"}) {
        const std::string archive = base + std::string(GetParam().Extension);
        Command test = GetParam().Test;
        test.push_back(archive);
        EXPECT_EQ(Check(test), 0) << archive;
        EXPECT_EQ(Check(GetParam().Extract(archive, unpacked.Path().string())), 0) << archive;
    }
    for (const auto& [name, contents] : files) {
        EXPECT_FALSE(work_.Holds(name)) << name;
        ASSERT_TRUE(unpacked.Holds(name)) << name;
        EXPECT_EQ(unpacked.Read(name), contents) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Archivers, BnoxpMoveTest, testing::ValuesIn(MoveCases),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.Name); });

TEST_F(BnoxpRunTest, LeavesWhatDosWouldNotListAlone)
{
    work_.Write("-d", "a name that looks like a switch");
    work_.Write(".HIDDEN", "hidden");
    work_.Write("LONGNAME.TEXT", "not 8.3");
    work_.Write("OLD.ZIP", "an archive already");
    work_.Write("TARGET.TXT", "target");
    std::filesystem::create_symlink("TARGET.TXT", work_ / "LINK.TXT");
    std::filesystem::create_directory(work_ / "SUB");
    ProcessResult result = Run({"-d"});
    EXPECT_TRUE(Shows(result, "Total files:1")) << result.Output;
    for (const char* kept : {"-d", ".HIDDEN", "LONGNAME.TEXT", "OLD.ZIP", "LINK.TXT", "SUB"}) {
        EXPECT_TRUE(work_.Holds(kept)) << kept;
    }
    EXPECT_FALSE(work_.Holds("TARGET.TXT"));
    EXPECT_EQ(Unpacked("TARGET.ZIP", "TARGET.TXT"), "target");
}

// `b-noxp -d > log` with more files than the screen has rows: every row that
// scrolled off reached the log as it went, then the final rows, so the log
// holds the whole run once, in order: the banner and its empty line, one
// "Adding" line of the archiver for each file, the empty line and the count
// line. Each is 80 cells, as a script reads rows.
TEST_F(BnoxpRunTest, StandardOutputHoldsTheWholeRunOnceInOrder)
{
    const std::set<std::string> names = test::WholeRunFileNames();
    for (const std::string& name : names) {
        work_.Write(name, "file " + name);
    }
    const std::filesystem::path log = tools_.Path() / "log";
    ProcessResult result = Run({"-d"}, {}, log);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    std::vector<std::string> lines = test::FileLines(log);
    ASSERT_EQ(lines.size(), 3u + 27u + 2u);
    for (std::string& line : lines) {
        EXPECT_EQ(line.size(), 80u) << line;
        line.erase(line.find_last_not_of(' ') + 1);
    }
    test::ExpectTheWholeZipRun(lines, names);
    for (const std::string& name : names) {
        EXPECT_FALSE(work_.Holds(name)) << name;
        EXPECT_EQ(Check({"/usr/bin/unzip", "-t", name.substr(0, 6) + ".ZIP"}), 0) << name;
    }
}

// Ordinary Linux names that DOS cannot hold are not listed, and the run says which.
TEST_F(BnoxpRunTest, NamesTheFilesItLeftOut)
{
    for (const char* name : {"My Long Document.txt", "report-2026.txt", "a b.txt", "x;y.txt"}) {
        work_.Write(name, "not 8.3");
    }
    work_.Write("REPORT.TXT", "report");
    work_.Write("HUGE.DAT", "");
    std::filesystem::resize_file(work_ / "HUGE.DAT", 0x100000000ull);  // sparse
    ProcessResult result = Run({});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Shows(result, "Total files:1")) << result.Output;
    // The first three in byte order are named.
    EXPECT_TRUE(Shows(result,
                      "pc: 4 names DOS cannot hold were not listed (\"My Long Document.txt\", \"a b.txt\", "
                      "\"report-2026.txt\" and 1 more); 1 file of 4 GiB or more was not listed (\"HUGE.DAT\")\n"))
        << result.Output;
    EXPECT_FALSE(work_.Holds("HU.ZIP"));
}

// As DOS's del refuses a read-only file: packed, but not deleted.
TEST_F(BnoxpRunTest, KeepsAReadOnlyFile)
{
    work_.Write("RO.TXT", "read-only");
    std::filesystem::permissions(work_ / "RO.TXT", std::filesystem::perms::owner_read);
    ProcessResult result = Run({"-d"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Shows(result, "del: RO.TXT: read-only, so not deleted")) << result.Output;
    EXPECT_TRUE(work_.Holds("RO.TXT"));
    EXPECT_EQ(Unpacked("RO.ZIP", "RO.TXT"), "read-only");
}

TEST_F(BnoxpRunTest, SaysNothingWhenEveryNameFits)
{
    work_.Write("REPORT.TXT", "report");
    ProcessResult result = Run({});
    EXPECT_FALSE(Shows(result, "not listed")) << result.Output;
}

struct FaultyArchiver {
    const char* What;
    const char* Name;  // nullptr: no archiver on PATH at all
    const char* Script;
    const char* Message;
    friend std::ostream& operator<<(std::ostream& out, const FaultyArchiver& archiver) { return out << archiver.What; }
};

class BnoxpFaultyArchiverTest : public BnoxpRunTest, public testing::WithParamInterface<FaultyArchiver> {};

TEST_P(BnoxpFaultyArchiverTest, KeepsFilesWhoseArchiveDoesNotHoldThem)
{
    const FaultyArchiver& archiver = GetParam();
    std::string path = archiver.Name == nullptr ? "/usr/bin:/bin" : PathWithArchiver(archiver.Name, archiver.Script);
    work_.Write("REPORT.TXT", "report");
    work_.Write("OTHER", "other");
    work_.Write(".UNLISTED", "hidden, so never packed by the run itself");
    ProcessResult result = Run({"-d"}, {{"PATH", path}});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(Shows(result, archiver.Message)) << result.Output;
    EXPECT_EQ(work_.Read("REPORT.TXT"), "report");
    EXPECT_TRUE(Shows(result, "Total files:2"));
}

INSTANTIATE_TEST_SUITE_P(
    Archivers, BnoxpFaultyArchiverTest,
    testing::Values(
        FaultyArchiver{"missing", nullptr, "", "REPORT.TXT kept: no archive named REPORT.ZIP"},
        FaultyArchiver{"exits 0 and writes nothing", "pkzip", "exit 0", "REPORT.TXT kept: no archive named REPORT.ZIP"},
        FaultyArchiver{"packs another file", "pkzip", "exec /usr/bin/zip -q \"$1\" .UNLISTED",
                       "REPORT.TXT kept: not found in REPORT.ZIP"},
        FaultyArchiver{
            "packs an older copy", "pkzip",
            "here=$(pwd); d=$(mktemp -d); echo old > \"$d/$2\"; cd \"$d\" && exec /usr/bin/zip -q \"$here/$1\" \"$2\"",
            "REPORT.TXT kept: the data in REPORT.ZIP does not match the file"}),
    [](const testing::TestParamInfo<FaultyArchiver>& info) { return "case" + std::to_string(info.index); });

TEST_F(BnoxpRunTest, KeepsTheFileWhenItsArchiveCannotBeWritten)
{
    // Something else in the way of the archive; a FIFO would block whoever opens it for good.
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> obstacles[] = {
        {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"a FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : obstacles) {
        work_.Write("REPORT.TXT", "report");
        work_.Write("OTHER.TXT", "other");
        make(work_ / "REPORT.ZIP");
        ProcessResult result = Run({"-d"});
        EXPECT_EQ(result.ExitCode, 0) << what;
        EXPECT_TRUE(Shows(result, "pkzip: REPORT.ZIP")) << what << ": " << result.Output;  // the archiver's own words
        EXPECT_TRUE(Shows(result, "REPORT.TXT kept: cannot read the archive REPORT.ZIP"))
            << what << ": " << result.Output;
        EXPECT_TRUE(work_.Holds("REPORT.TXT")) << what;
        EXPECT_FALSE(work_.Holds("OTHER.TXT")) << what;
        EXPECT_EQ(Check({"/usr/bin/unzip", "-t", "OTHER.ZIP"}), 0) << what;
        std::filesystem::remove(work_ / "REPORT.ZIP");
        std::filesystem::remove(work_ / "OTHER.ZIP");
    }
}

// An interpreter that cannot be started packs and deletes nothing; the run
// goes through every entry, and its last line says what was wrong.
TEST_F(BnoxpRunTest, SaysWhyComspecCouldNotBeStarted)
{
    struct Case {
        const char* What;
        std::optional<std::string> Comspec;
        const char* Line;
    };
    tools_.Write("data", "not a program");
    const std::string data = (tools_ / "data").string();
    const std::string folder = tools_.Path().string();
    const Case cases[] = {
        {"unset", std::nullopt, "pc: COMSPEC is not set, so 2 commands did not run\n"},
        {"empty", "", "pc: COMSPEC is empty, so 2 commands did not run\n"},
        {"missing", "/nonexistent/command",
         "pc: COMSPEC \"/nonexistent/command\" could not be started (no such file), so 2 commands did not run\n"},
        {"a folder", folder, "could not be started (a folder), so 2 commands did not run\n"},
        {"not executable", data, "could not be started (not executable), so 2 commands did not run\n"},
    };
    for (const Case& c : cases) {
        work_.Write("REPORT.TXT", "report");
        work_.Write("NOTES.DOC", "notes");
        ProcessResult result = Run({"-d"}, {{"COMSPEC", c.Comspec}});
        EXPECT_EQ(result.ExitCode, 0) << c.What;
        EXPECT_TRUE(Shows(result, "Total files:2")) << c.What << ": " << result.Output;
        EXPECT_TRUE(Shows(result, "REPORT.TXT kept: no archive named REPORT.ZIP")) << c.What << ": " << result.Output;
        EXPECT_TRUE(Shows(result, c.Line)) << c.What << ": " << result.Output;
        EXPECT_EQ(CountFiles(".ZIP"), 0u) << c.What;
        EXPECT_TRUE(work_.Holds("REPORT.TXT")) << c.What;
        EXPECT_TRUE(work_.Holds("NOTES.DOC")) << c.What;
    }
}

TEST_F(BnoxpRunTest, RunsAnInterpreterOnAPathLongerThanDosAllows)
{
    std::filesystem::path deep = tools_.Path() / std::string(60, 'd') / std::string(60, 'e');
    std::filesystem::create_directories(deep);
    std::filesystem::copy_file(COMMAND_PATH, deep / "command");
    ASSERT_GT((deep / "command").string().size(), 79u);
    work_.Write("REPORT.TXT", "report");
    ProcessResult result = Run({"-d"}, {{"COMSPEC", (deep / "command").string()}});
    EXPECT_TRUE(Shows(result, "Total files:1")) << result.Output;
    EXPECT_EQ(Check({"/usr/bin/unzip", "-t", "REPORT.ZIP"}), 0);
    EXPECT_FALSE(work_.Holds("REPORT.TXT"));
}

TEST_F(BnoxpRunTest, EscHeldDownStopsAfterTheFirstEntry)
{
    work_.Write("A.TXT", "a");
    work_.Write("B.TXT", "b");
    work_.Write("C.TXT", "c");
    ProcessResult result = Run({}, {{"PC_KEYS", "0:Esc-down"}});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(CountFiles(".ZIP"), 1u);
    EXPECT_TRUE(Shows(result, "Total files:3")) << result.Output;
}

TEST_F(BnoxpRunTest, CtrlBreakEndsTheProgramWithoutTheCountLine)
{
    // Writing 63 parameters back on a slow machine takes the program's own
    // code well past frame 1, so the break reaches its handler and ends the
    // program at the next write.
    work_.Write("A.TXT", "a");
    std::vector<std::string> parameters(63, "x");
    ProcessResult result = Run(parameters, {{"PC_KEYS", "1:Ctrl-Break"}, {"PC_SPEED", "386sx"}});
    EXPECT_EQ(result.ExitCode, 255) << result.Output;
    EXPECT_TRUE(test::ShowsLine(result.Output, "^C")) << result.Output;
    EXPECT_FALSE(Shows(result, "Total files:")) << result.Output;
    EXPECT_TRUE(work_.Holds("A.TXT"));
    EXPECT_EQ(CountFiles(".ZIP"), 0u);
}

TEST_F(BnoxpRunTest, CtrlBreakBeforeTheStartEndsTheProgramThere)
{
    // Frame 0 is before the program has its own handlers: the system acts on
    // the break as the program starts.
    work_.Write("A.TXT", "a");
    ProcessResult result = Run({"-d"}, {{"PC_KEYS", "0:Ctrl-Break"}});
    EXPECT_EQ(result.ExitCode, 255) << result.Output;
    EXPECT_TRUE(test::ShowsLine(result.Output, "^C")) << result.Output;
    EXPECT_FALSE(Shows(result, "B-NoxP")) << result.Output;
    EXPECT_TRUE(work_.Holds("A.TXT"));
    EXPECT_EQ(CountFiles(".ZIP"), 0u);
}

TEST_F(BnoxpRunTest, CtrlBreakDuringACommandInterruptsTheCommand)
{
    work_.Write("A.TXT", "a");
    std::string path = PathWithArchiver("pkzip", "exec sleep 30");
    auto start = std::chrono::steady_clock::now();
    // Headless, retrace 1 comes as the first command starts.
    ProcessResult result = Run({"-d"}, {{"PATH", path}, {"PC_KEYS", "1:Ctrl-Break"}});
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(seconds.count(), 20) << "the archiver was not interrupted";
    EXPECT_TRUE(Shows(result, "A.TXT kept")) << result.Output;
    EXPECT_TRUE(work_.Holds("A.TXT"));
}

TEST_F(BnoxpRunTest, KeysReachTheRunningCommand)
{
    work_.Write("A.TXT", "a");
    // od shows the bytes read: an arrow key arrives as a terminal sends it.
    std::string path = PathWithArchiver("pkzip", "read answer; printf 'answer was %s' \"$answer\" | od -An -c");
    // Typed ahead for the command, whose first retrace is 1.
    ProcessResult result = Run({}, {{"PATH", path}, {"PC_KEYS", "1:y,1:Up,1:Enter"}});
    EXPECT_TRUE(Shows(result, "a   n   s   w   e   r       w   a   s       y 033   [   A")) << result.Output;
}

TEST_F(BnoxpRunTest, HelpEndsWithExitCodeOne)
{
    work_.Write("A.TXT", "a");
    ProcessResult result = Run({"-d", "?"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Shows(result, "B-NoxP Help Utility")) << result.Output;
    EXPECT_TRUE(test::ShowsLine(result.Output, "-d")) << result.Output;  // written back before the help
    EXPECT_TRUE(work_.Holds("A.TXT"));
    EXPECT_EQ(CountFiles(".ZIP"), 0u);
}

TEST_F(BnoxpRunTest, AnEmptyFolderHasNoFiles)
{
    ProcessResult result = Run({});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(Shows(result, "No files in this directory!")) << result.Output;
    EXPECT_TRUE(Shows(result, "Total files:0"));
}

}  // namespace
