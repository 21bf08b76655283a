// The archiving run in-process, with an interpreter that notes each command
// tail it gets and then carries it out with the real command interpreter.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bnoxp/archiving_run.h"
#include "bnoxp/directory_scan.h"
#include "bnoxp/settings.h"
#include "machine/dos.h"
#include "tests/support/test_pc.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

using test::InFolder;
using test::TestFolder;

// Scripts and notes live in tools_, apart from the files being packed in work_. The settings,
// FileCount and the file table are shared with the program code, so each test sets what it needs
// before calling ArchiveAll.
class ArchivingRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The script appends its arguments as one line to the tails file, then uses exec to become
        // the real interpreter. "$@" hands the arguments on unchanged, and the interpreter's own
        // exit code goes back to the caller.
        std::filesystem::path interpreter = tools_ / "noting-command";
        tools_.Write("noting-command", "#!/bin/sh\necho \"$*\" >> " + (tools_ / "tails").string() + "\nexec " +
                                           COMMAND_PATH + " \"$@\"\n");
        std::filesystem::permissions(interpreter, std::filesystem::perms::owner_all);
        // Set before a test builds its TestPc, since each emulated PC gets its own environment
        // block.
        setenv("COMSPEC", interpreter.c_str(), 1);
        setenv("PATH", test::PathStartingWith(BIN_FOLDER).c_str(), 1);
        // The settings are globals, so an earlier test's UseArj or MoveToArchive would otherwise
        // carry over into this one.
        SetDefaultSettings();
    }

    // Gives one string per command, in the order they ran. With no command run there is no tails
    // file, which must read as no lines.
    std::vector<std::string> Tails() const
    {
        std::vector<std::string> tails;
        std::istringstream lines(tools_.Read("tails"));
        for (std::string line; std::getline(lines, line);) {
            tails.push_back(line);
        }
        return tails;
    }

    // Fills the table directly instead of scanning, so the order is the one given. Entries count
    // from 1, and FullName starts empty, as it does after a scan. The tests build their TestPc
    // before calling this.
    void List(const std::vector<std::string>& names)
    {
        FileCount = 0;
        for (const std::string& name : names) {
            work_.Write(name, "contents of " + name);
            FileEntry entry;
            entry.Name.Assign(name.c_str());
            entry.FullName.Clear();
            ++FileCount;
            WriteFileEntry(FileCount, entry);
        }
    }

    TestFolder tools_;
    TestFolder work_;
};

using TailList = std::vector<std::string>;

TEST_F(ArchivingRunTest, RunsOnePackingCommandPerFile)
{
    test::TestPc pc;
    List({"REPORT.TXT", "REPORT.DOC", "ABCD", "A.B"});
    InFolder inside(work_.Path());
    ArchiveAll();
    // ABCD loses all four characters and leaves the bare name .ZIP, while A.B is too short to cut.
    // The two REPORT files go into the same archive.
    EXPECT_EQ(Tails(), (TailList{"/C pkzip REPORT.ZIP REPORT.TXT", "/C pkzip REPORT.ZIP REPORT.DOC",
                                 "/C pkzip .ZIP ABCD", "/C pkzip A.B.ZIP A.B"}));
    // The run moves the listed name to FullName and leaves the cut base name in Name.
    EXPECT_STREQ(ReadFileEntry(1).FullName.CString(), "REPORT.TXT");
    EXPECT_STREQ(ReadFileEntry(1).Name.CString(), "REPORT");
    EXPECT_TRUE(work_.Holds("REPORT.TXT"));
}

TEST_F(ArchivingRunTest, DeletesEachFileAfterItsArchiveHoldsIt)
{
    MoveToArchive = 1;
    test::TestPc pc;
    List({"REPORT.TXT"});
    InFolder inside(work_.Path());
    ArchiveAll();
    EXPECT_EQ(Tails(), (TailList{"/C pkzip REPORT.ZIP REPORT.TXT", "/C del REPORT.TXT"}));
    EXPECT_FALSE(work_.Holds("REPORT.TXT"));
}

TEST_F(ArchivingRunTest, UsesArjWhenAskedTo)
{
    UseArj();
    MoveToArchive = 1;
    test::TestPc pc;
    List({"REPORT.TXT"});
    InFolder inside(work_.Path());
    ArchiveAll();
    EXPECT_EQ(Tails(), (TailList{"/C arj a REPORT.ARJ REPORT.TXT", "/C del REPORT.TXT"}));
    // Has the real arj test the archive, so a well-formed command line alone is not enough to
    // pass.
    EXPECT_EQ(test::RunProcess({"/usr/bin/arj", "t", "REPORT.ARJ"}, {work_.Path(), {}}).ExitCode, 0);
}

TEST_F(ArchivingRunTest, RunsNothingForAnEmptyTable)
{
    FileCount = 0;
    InFolder inside(work_.Path());
    test::TestPc pc;
    ArchiveAll();
    EXPECT_EQ(Tails(), TailList{});
}

TEST_F(ArchivingRunTest, PutsTheProgramsOwnVectorsBackAfterAnEntry)
{
    test::TestPc pc;
    List({"REPORT.TXT"});
    InFolder inside(work_.Path());
    // Interrupt 1Bh is the BIOS Ctrl-Break vector. Segment and offset are compared separately
    // below.
    FarPointer before = DosGetVector(0x1B);
    ArchiveAll();
    FarPointer after = DosGetVector(0x1B);
    EXPECT_EQ(after.Segment, before.Segment);
    EXPECT_EQ(after.Offset, before.Offset);
}

TEST_F(ArchivingRunTest, EscHeldDownStopsAfterTheFirstEntry)
{
    struct Case {
        std::vector<const char*> Keys;
        size_t Processed;
    };
    const Case cases[] = {
        {{"Esc-down"}, 1},
        {{"Esc-down", "Esc-up"}, 3},  // pressed and released: the run goes on
        {{"Esc-down", "a"}, 3},       // another key since
    };
    for (const Case& c : cases) {
        // All cases share one fixture and the script appends, so the notes of the case before must
        // go first.
        std::filesystem::remove(tools_ / "tails");
        test::TestPc pc;
        List({"A.TXT", "B.TXT", "C.TXT"});
        InFolder inside(work_.Path());
        for (const char* key : c.Keys) {
            pc.PressKey(key);
        }
        ArchiveAll();
        // Nothing is deleted under the default settings, so one tail stands for one processed
        // entry.
        EXPECT_EQ(Tails().size(), c.Processed) << c.Keys.size();
        if (c.Processed == 1) {
            EXPECT_STREQ(ReadFileEntry(2).Name.CString(), "B.TXT");  // later entries stay as listed
            EXPECT_EQ(ReadFileEntry(2).FullName.Length, 0);
        }
    }
}

}  // namespace
