// The stand-ins for the DOS environment, run as real processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/host/dos_services/file_fingerprint.h"

#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using test::ProcessResult;
using test::TestFolder;

// Runs the tools as child processes inside a test folder and hands back their exit code and
// output. GoogleTest builds a new fixture for each test, so every test has its own folder_ member,
// and the file names in the tests are relative to that folder.
class DosEnvironmentTest : public testing::Test {
protected:
    ProcessResult Command(const std::vector<std::string>& words, const std::string& path = "")
    {
        std::vector<std::string> arguments{COMMAND_PATH};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return test::RunProcess(arguments,
                                {folder_.Path(), {{"PATH", path.empty() ? test::PathStartingWith(BIN_FOLDER) : path}}});
    }
    ProcessResult Pkzip(const std::vector<std::string>& words)
    {
        std::vector<std::string> arguments{PKZIP_PATH};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return test::RunProcess(arguments, {folder_.Path(), {}});
    }
    // unzip -t unpacks every entry in memory and checks its CRC, so exit code 0 is a second
    // program's word that the archive is intact.
    ProcessResult Unzip(const std::string& archive)
    {
        return test::RunProcess({"/usr/bin/unzip", "-t", archive}, {folder_.Path(), {}});
    }

    TestFolder folder_;
};

// Tries the refused forms first and checks that the files outlived them all, then deletes one of
// those files to show that a plain name does work.
TEST_F(DosEnvironmentTest, DelRemovesOnePlainNameAndRefusesTheRest)
{
    struct Case {
        std::vector<std::string> Words;
        int ExitCode;
        const char* Message;
    };
    // Each message is searched for as a part of the output, so a case fails when del refuses for
    // some other reason than the one listed.
    const Case cases[] = {
        {{"/C", "del", "*.TXT"}, 1, "wildcards are refused"},
        {{"/C", "del", "A?.TXT"}, 1, "wildcards are refused"},
        {{"/C", "del", "SUB/B.TXT"}, 1, "paths are refused"},
        {{"/C", "del", "..\\A.TXT"}, 1, "paths are refused"},
        {{"/C", "del", "C:A.TXT"}, 1, "paths are refused"},
        {{"/C", "del", ".."}, 1, "paths are refused"},
        {{"/C", "del", "SUB"}, 1, "not a file"},
        {{"/C", "del", "GONE.TXT"}, 1, "file not found"},
        {{"/C", "del", "RO.TXT"}, 1, "del: RO.TXT: read-only, so not deleted"},  // even for root
        {{"/C", "del", "A.TXT", "B.TXT"}, 1, "exactly one file name"},
        {{"/C", "del"}, 1, "exactly one file name"},
    };
    folder_.Write("A.TXT", "a");
    folder_.Write("RO.TXT", "read-only");
    // Unlinking a file needs write permission on its folder, not on the file, so a bare unlink
    // would succeed here. The refusal has to come from a look at the file's own mode.
    std::filesystem::permissions(folder_ / "RO.TXT", std::filesystem::perms::owner_read);
    std::filesystem::create_directory(folder_ / "SUB");
    folder_.Write("SUB/B.TXT", "b");
    for (const Case& c : cases) {
        ProcessResult result = Command(c.Words);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Words[2];
        EXPECT_NE(result.Output.find(c.Message), std::string::npos) << result.Output;
    }
    EXPECT_TRUE(folder_.Holds("A.TXT"));
    EXPECT_TRUE(folder_.Holds("RO.TXT"));
    EXPECT_TRUE(folder_.Holds("SUB/B.TXT"));

    // The switch and the command word are in the opposite case from the table above: both
    // spellings must work.
    ProcessResult deleted = Command({"/c", "DEL", "A.TXT"});
    EXPECT_EQ(deleted.ExitCode, 0) << deleted.Output;
    EXPECT_FALSE(folder_.Holds("A.TXT"));
}

TEST_F(DosEnvironmentTest, DelRefusesALinkAndKeepsWhatItPointsTo)
{
    folder_.Write("TARGET", "t");
    // The target is relative, so it resolves inside the test folder.
    std::filesystem::create_symlink("TARGET", folder_ / "LINK");
    EXPECT_EQ(Command({"/C", "del", "LINK"}).ExitCode, 1);
    EXPECT_TRUE(folder_.Holds("TARGET"));
}

// Started by the emulated PC, del is handed what the program saw of the files
// it read whole (NORVIK_FILES_READ) and removes only such a file, as it was.
TEST_F(DosEnvironmentTest, DelRemovesOnlyAFileAsTheProgramReadIt)
{
    // Takes the fingerprint of the file as it is at the moment of the call, in the text form that
    // the variable carries. A case that changes the file must therefore call this first.
    auto seen = [this](const std::string& name) {
        struct stat status {};
        EXPECT_EQ(stat((folder_ / name).c_str(), &status), 0) << name;
        return host::FingerprintsText({host::FingerprintOf(status)});
    };
    // Builds its own process call because Command sets only PATH, while these cases need the list
    // of files read in the environment.
    auto del = [this](const std::string& name, const std::string& filesRead) {
        return test::RunProcess({COMMAND_PATH, "/C", "del", name},
                                {folder_.Path(), {{host::FilesReadVariable, filesRead}}});
    };
    struct Case {
        const char* What;
        std::function<std::string()> Hand;  // run once the file holds "report"
        int ExitCode;
        const char* Message;
    };
    // The first case puts the matching entry second in the list, so del has to look past the
    // first. Its empty message is found in any output, which leaves the exit code and the missing
    // file as the proof. The last case has a valid entry for REPORT.TXT followed by a broken one:
    // the whole list is refused, not just the bad part.
    const Case cases[] = {
        {"unchanged", [&] { return seen("OTHER.TXT") + "," + seen("REPORT.TXT"); }, 0, ""},
        {"grown since",
         [&] {
             std::string s = seen("REPORT.TXT");
             folder_.Write("REPORT.TXT", "report+");
             return s;
         },
         1, "del: REPORT.TXT: changed since it was read, so not deleted"},
        {"touched since",
         [&] {
             std::string s = seen("REPORT.TXT");
             // UTIME_OMIT leaves the access time alone and the second entry sets the modification
             // time to 1000000000 seconds after the epoch. Size and contents stay the same, so the
             // timestamps alone give the change away.
             timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             EXPECT_EQ(utimensat(AT_FDCWD, (folder_ / "REPORT.TXT").c_str(), times, 0), 0);
             return s;
         },
         1, "changed since it was read"},
        {"replaced since",
         [&] {
             std::string s = seen("REPORT.TXT");
             // The new file holds the same six bytes but is made while the old one still exists,
             // so the two cannot share an inode. After the rename the name leads to a file the
             // program never read, hence a different message from the changed cases.
             folder_.Write("NEW.TXT", "report");
             std::filesystem::rename(folder_ / "NEW.TXT", folder_ / "REPORT.TXT");
             return s;
         },
         1, "del: REPORT.TXT: not read to its end unchanged before this del, so not deleted"},
        {"only another file read", [&] { return seen("OTHER.TXT"); }, 1, "not read to its end unchanged"},
        {"nothing read", [] { return std::string(); }, 1, "not read to its end unchanged"},
        {"a damaged list", [&] { return seen("REPORT.TXT") + ",12:x"; }, 1,
         "NORVIK_FILES_READ is not a list of files read, so not deleted"},
    };
    folder_.Write("OTHER.TXT", "other");
    for (const Case& c : cases) {
        // Written anew for each case, since the one before may have deleted, altered or replaced
        // it.
        folder_.Write("REPORT.TXT", "report");
        // Hand runs while the arguments are evaluated, so its change to the file is complete
        // before del starts.
        ProcessResult result = del("REPORT.TXT", c.Hand());
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.What << ": " << result.Output;
        EXPECT_NE(result.Output.find(c.Message), std::string::npos) << c.What << ": " << result.Output;
        // The file must be gone exactly when del reported success.
        EXPECT_EQ(folder_.Holds("REPORT.TXT"), c.ExitCode != 0) << c.What;
    }
    // A writer that has it open could change it at any moment: its lease cannot be had.
    folder_.Write("REPORT.TXT", "report");
    // Nothing is written through this descriptor, so the fingerprint still matches and the open
    // writer is the sole ground for refusing. O_CLOEXEC keeps the child from inheriting the
    // descriptor and becoming a writer itself.
    int writer = open((folder_ / "REPORT.TXT").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ProcessResult open = del("REPORT.TXT", seen("REPORT.TXT"));
    close(writer);
    EXPECT_EQ(open.ExitCode, 1);
    EXPECT_NE(open.Output.find("del: REPORT.TXT: open for writing elsewhere, so not deleted"), std::string::npos)
        << open.Output;
    EXPECT_TRUE(folder_.Holds("REPORT.TXT"));
    // Nothing moved aside is left.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no set order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OTHER.TXT", "REPORT.TXT"}));
}

TEST_F(DosEnvironmentTest, RunsProgramsFromPathWithoutAShell)
{
    folder_.Write("A.TXT", "a");
    // The line comes as one argument or as many: the words are the same.
    ProcessResult packed = Command({"/C", "PKZIP A.ZIP A.TXT"});
    EXPECT_EQ(packed.ExitCode, 0) << packed.Output;
    EXPECT_EQ(Unzip("A.ZIP").ExitCode, 0);

    // The name holds a command substitution, backticks, a semicolon and a pipe. A shell that saw
    // it would create HACKED; ${IFS} gives such a shell its blank, while the name itself has none
    // and stays one word.
    folder_.Write("$(touch${IFS}HACKED);`touch${IFS}HACKED`|x", "x");
    ProcessResult odd = Command({"/C", "pkzip", "B.ZIP", "$(touch${IFS}HACKED);`touch${IFS}HACKED`|x"});
    EXPECT_EQ(odd.ExitCode, 0) << odd.Output;
    EXPECT_FALSE(folder_.Holds("HACKED"));
    EXPECT_EQ(Unzip("B.ZIP").ExitCode, 0);
}

// A name is found as written in any folder of PATH before it is looked for in
// other letter cases, and then in the folders' order.
TEST_F(DosEnvironmentTest, FindsTheExactNameOnPathBeforeOtherCases)
{
    // Each program does nothing but exit with its own number, so the exit code tells which file
    // was found.
    struct Case {
        const char* Name;
        int ExitCode;  // which program ran
    };
    // clang-format off
    const Case cases[] = {
        {"tool",  2},  // exact in the second folder, beside TOOL in the first
        {"TOOL",  1},  // exact in the first
        {"Tool",  1},  // exact nowhere: the first folder's in any case
        {"other", 3},  // only OTHER, in the second folder
    };
    // clang-format on
    auto program = [this](const std::string& name, int exitCode) {
        folder_.Write(name, "#!/bin/sh\nexit " + std::to_string(exitCode) + "\n");
        // The owner's execute bit is needed for the script to be started at all.
        std::filesystem::permissions(folder_ / name, std::filesystem::perms::owner_all);
    };
    std::filesystem::create_directory(folder_ / "FIRST");
    std::filesystem::create_directory(folder_ / "SECOND");
    program("FIRST/TOOL", 1);
    program("SECOND/tool", 2);
    program("SECOND/OTHER", 3);
    // This is the whole PATH, so no system folder can supply a match. The scripts still run,
    // because their first line names /bin/sh by its full path.
    const std::string path = (folder_ / "FIRST").string() + ":" + (folder_ / "SECOND").string();
    for (const Case& c : cases) {
        EXPECT_EQ(Command({"/C", c.Name}, path).ExitCode, c.ExitCode) << c.Name;
    }
}

TEST_F(DosEnvironmentTest, GivesTheProgramsExitCode)
{
    EXPECT_EQ(Command({"/C", "false"}).ExitCode, 1);
    EXPECT_EQ(Command({"/C", "true"}).ExitCode, 0);
}

TEST_F(DosEnvironmentTest, ExplainsAnUnknownCommandAndMissingSwitch)
{
    ProcessResult unknown = Command({"/C", "nosuchprogram", "X"});
    EXPECT_NE(unknown.ExitCode, 0);
    EXPECT_NE(unknown.Output.find("Bad command or file name: nosuchprogram"), std::string::npos) << unknown.Output;

    ProcessResult withPath = Command({"/C", "/bin/true"});
    EXPECT_NE(withPath.ExitCode, 0);  // only names found on PATH are run

    // Without /C the words are not taken as a command line, so pkzip must not run and no archive
    // may appear.
    ProcessResult usage = Command({"pkzip", "A.ZIP"});
    EXPECT_NE(usage.ExitCode, 0);
    EXPECT_NE(usage.Output.find("usage: command /C LINE"), std::string::npos);
    EXPECT_FALSE(folder_.Holds("A.ZIP"));
}

TEST_F(DosEnvironmentTest, ToolsAnswerHelpAndNameThemselvesInEveryErrorLine)
{
    ProcessResult pkzipHelp = Pkzip({"--help"});
    EXPECT_EQ(pkzipHelp.ExitCode, 0);
    // rfind with position 0 can match only at the very start, so this tests that the output begins
    // with the usage line.
    EXPECT_EQ(pkzipHelp.Output.rfind("usage: pkzip ARCHIVE FILE...", 0), 0u) << pkzipHelp.Output;
    ProcessResult commandHelp = Command({"--help"});
    EXPECT_EQ(commandHelp.ExitCode, 0);
    EXPECT_EQ(commandHelp.Output.rfind("usage: command /C LINE", 0), 0u) << commandHelp.Output;

    struct Case {
        bool ThroughCommand;
        std::vector<std::string> Words;
        const char* Tool;
    };
    const Case cases[] = {
        {false, {"A.ZIP"}, "pkzip: "},
        {false, {"-x", "A.ZIP", "B.TXT"}, "pkzip: "},
        {false, {"A.ZIP", "MISSING.TXT"}, "pkzip: "},
        {true, {"X"}, "command: "},
        {true, {"/C", "nosuchprogram"}, "command: "},
        {true, {"/C", "del", "MISSING.TXT"}, "command: "},
        {true, {"/C", "del"}, "command: "},
    };
    for (const Case& c : cases) {
        ProcessResult result = c.ThroughCommand ? Command(c.Words) : Pkzip(c.Words);
        EXPECT_NE(result.ExitCode, 0) << c.Words[0];
        ASSERT_FALSE(result.Output.empty()) << c.Words[0];
        // `line` is the start of a line: for "a\nb\n" it takes 0 and 2, then 4, which is the size
        // and ends the loop.
        for (size_t line = 0; line < result.Output.size(); line = result.Output.find('\n', line) + 1) {
            EXPECT_EQ(result.Output.compare(line, std::strlen(c.Tool), c.Tool), 0) << result.Output;
            // A last line without a newline has to leave here: npos + 1 wraps to 0, and the loop
            // would start again from the top without end.
            if (result.Output.find('\n', line) == std::string::npos) {
                break;
            }
        }
    }
}

TEST_F(DosEnvironmentTest, PkzipAddsAndReplacesEntries)
{
    folder_.Write("REPORT.TXT", "first");
    folder_.Write("REPORT.DOC", "doc");
    ASSERT_EQ(Pkzip({"REPORT.ZIP", "REPORT.TXT"}).ExitCode, 0);
    ASSERT_EQ(Pkzip({"REPORT.ZIP", "REPORT.DOC"}).ExitCode, 0);
    // The new text has 14 bytes against 5, so a replaced entry that kept its old size or data
    // would show up below.
    folder_.Write("REPORT.TXT", "second, longer");
    ASSERT_EQ(Pkzip({"REPORT.ZIP", "REPORT.TXT"}).ExitCode, 0);
    EXPECT_EQ(Unzip("REPORT.ZIP").ExitCode, 0);

    ProcessResult listing = Pkzip({"-v", "REPORT.ZIP"});
    EXPECT_EQ(listing.ExitCode, 0);
    EXPECT_NE(listing.Output.find("REPORT.DOC"), std::string::npos) << listing.Output;
    // First and last occurrence are the same when the name is listed once. They also agree when it
    // is absent, so the unzip -p check below is what proves the entry is there.
    EXPECT_EQ(listing.Output.find("REPORT.TXT"), listing.Output.rfind("REPORT.TXT")) << "replaced, not added twice";
    ProcessResult content =
        test::RunProcess({"/usr/bin/unzip", "-p", "REPORT.ZIP", "REPORT.TXT"}, {folder_.Path(), {}});
    EXPECT_EQ(content.Output, "second, longer");
    ProcessResult verbose = test::RunProcess({"/usr/bin/unzip", "-v", "REPORT.ZIP"}, {folder_.Path(), {}});
    // unzip -v shows "Defl" in its method column for a deflated entry, so this fails if everything
    // was merely stored.
    EXPECT_NE(verbose.Output.find("Defl"), std::string::npos) << verbose.Output;
}

TEST_F(DosEnvironmentTest, PkzipRefusesAFolderItCannotWrite)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    folder_.Write("A.TXT", "a");
    // Read and execute let the tool enter the folder and open A.TXT; without write it cannot
    // create a file there.
    std::filesystem::permissions(folder_.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ProcessResult result = Pkzip({"A.ZIP", "A.TXT"});
    EXPECT_NE(result.ExitCode, 0);
    EXPECT_FALSE(folder_.Holds("A.ZIP"));
}

TEST_F(DosEnvironmentTest, PkzipFailsCleanlyWhenTheArchiveCannotBeWrittenOut)
{
    // A file size limit stands in for a full disk: writes past it fail.
    std::string noise;
    // A fixed generator, so the bytes are the same in each run; unsigned overflow wraps by rule.
    // The top byte of each step compresses so poorly that the archive stays well above the size
    // limit used below.
    for (uint32_t x = 1; noise.size() < 100000; x = x * 1103515245u + 12345u) {
        noise += static_cast<char>(x >> 24);
    }
    folder_.Write("SMALL.TXT", "small");
    folder_.Write("NOISE.DAT", noise);
    // The archive must exist beforehand, or there would be nothing to show as left unchanged.
    ASSERT_EQ(Pkzip({"A.ZIP", "SMALL.TXT"}).ExitCode, 0);
    std::string before = folder_.Read("A.ZIP");
    // Ignoring XFSZ outlasts the exec, so a write past the limit fails with "File too large"
    // instead of killing the process. 64 blocks are at most 64 KiB, whether the shell counts 512
    // or 1024 bytes to a block, which is less than the noise needs. Through exec the exit code is
    // pkzip's own.
    ProcessResult full = test::RunProcess(
        {"/bin/sh", "-c", std::string("trap '' XFSZ; ulimit -f 64; exec ") + PKZIP_PATH + " A.ZIP NOISE.DAT"},
        {folder_.Path(), {}});
    EXPECT_NE(full.ExitCode, 0);
    EXPECT_NE(full.Output.find("A.ZIP: File too large; A.ZIP left as it was"), std::string::npos) << full.Output;
    EXPECT_EQ(folder_.Read("A.ZIP"), before);
    // The three are SMALL.TXT, NOISE.DAT and A.ZIP.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 3) << "no temporary file left";
}

}  // namespace
