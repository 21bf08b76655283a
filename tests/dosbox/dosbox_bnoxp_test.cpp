// B-NOXP.EXE in DOSBox with DOSBox's own COMMAND.COM and del, and our DOS
// PKZIP.COM writing real (stored) ZIP archives: switches, exit codes, the
// archive check before each delete, and the vectors left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_run.h"

namespace dostest {
namespace {

struct BnoxpCase {
    const char* Name;
    const char* Arguments;
    std::vector<std::string> Files;
    bool StaleArchive;  // REPORT.ZIP there before, holding another REPORT.TXT
    bool ArchiverOnPath;
    int ExitCode;
    std::vector<std::string> Archives;     // written and whole (unzip -t)
    std::vector<std::string> Kept;         // sources still there; the folder holds nothing else
    std::vector<std::string> ScreenLines;  // in this order, not necessarily adjacent
};

const std::vector<std::string> TwoFiles{"REPORT.TXT", "NOTES.DOC"};

const BnoxpCase Cases[] = {
    {"PacksEveryFileAndKeepsThem", "", TwoFiles, false, true, 0, {"REPORT.ZIP", "NOTES.ZIP"}, TwoFiles,
     {"Made on special request of ZiNK-Ra", "Total files:2"}},
    {"DashDDeletesWhatTheArchivesHold", "-d", TwoFiles, false, true, 0, {"REPORT.ZIP", "NOTES.ZIP"}, {},
     {"Total files:2"}},
    {"DashDKeepsFilesWithoutAnArchive", "-d", TwoFiles, false, false, 0, {}, TwoFiles,
     {"Illegal command: pkzip", "kept", "Total files:2"}},
    {"QuestionMarkShowsHelpWithCodeOne", "?", TwoFiles, false, true, 1, {}, TwoFiles,
     {"B-NoxP Help Utility", "Usage -----> B-NoxP <Parametres>"}},
    {"HelpAfterDashDPacksNothing", "-d ?", TwoFiles, false, true, 1, {}, TwoFiles,
     {"-d", "B-NoxP Help Utility"}},
    {"DashDKeepsAFileItsOldArchiveDoesNotHold", "-d", {"REPORT.TXT"}, true, false, 0, {"REPORT.ZIP"}, {"REPORT.TXT"},
     {"REPORT.TXT kept"}},
    {"DashArjAsksForArj", "-arj -d", {"REPORT.TXT"}, false, true, 0, {}, {"REPORT.TXT"},
     {"Illegal command: arj", "REPORT.TXT kept", "Total files:1"}},
    {"OtherParametersAreIgnored", "-D /? -d-arj", {"REPORT.TXT"}, false, true, 0, {"REPORT.ZIP"}, {"REPORT.TXT"},
     {"Total files:1"}},
    {"EmptyFolderSaysSo", "", {}, false, true, 0, {}, {}, {"No files in this directory!", "Total files:0"}},
    {"ArchivesAreNotPackedAgain", "-d", {"OLD.ZIP", "OLD.ARJ"}, false, true, 0, {}, {"OLD.ZIP", "OLD.ARJ"},
     {"Total files:0"}},
};

void PrintTo(const BnoxpCase& run, std::ostream* out)
{
    *out << run.Name;
}

class DosboxBnoxpTest : public testing::TestWithParam<BnoxpCase> {};

std::string Work(const std::string& name)
{
    return "WORK/" + name;
}

bool ShowsInOrder(const std::string& screen, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        at = screen.find(line, at);
        if (at == std::string::npos) {
            return false;
        }
        at += line.size();
    }
    return true;
}

TEST_P(DosboxBnoxpTest, Runs)
{
    const BnoxpCase& run = GetParam();
    DosDrive drive;
    drive.AddProgram("BNOXPDMP.EXE");
    if (run.ArchiverOnPath) {
        drive.AddProgram("PKZIP.COM", "TOOLS");
    }
    std::filesystem::create_directories(drive.Root() / "WORK");
    if (run.StaleArchive) {
        drive.WriteFile("OLD/REPORT.TXT", "an older report\r\n");
        std::string zip = "cd '" + (drive.Root() / "OLD").string() + "' && zip -q ../WORK/REPORT.ZIP REPORT.TXT";
        ASSERT_EQ(std::system(zip.c_str()), 0);
    }
    for (const std::string& file : run.Files) {
        drive.WriteFile(Work(file), "contents of " + file + "\r\n");
    }
    ASSERT_TRUE(drive.Run({"set COMSPEC=Z:\\COMMAND.COM", "path C:\\TOOLS;Z:\\", "cd \\WORK",
                           std::string("C:\\BNOXPDMP.EXE ") + run.Arguments}));
    EXPECT_EQ(drive.ExitCode(), run.ExitCode);

    for (const std::string& archive : run.Archives) {
        std::string test = "unzip -tqq '" + (drive.Root() / Work(archive)).string() + "'";
        EXPECT_EQ(std::system(test.c_str()), 0) << archive;
    }
    std::set<std::string> expected(run.Kept.begin(), run.Kept.end());
    expected.insert(run.Archives.begin(), run.Archives.end());
    expected.insert("EXIT.VGA");
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(drive.Root() / "WORK")) {
        found.insert(entry.path().filename().string());
    }
    EXPECT_EQ(found, expected);
    auto dump = drive.Dump(Work("EXIT.VGA"));
    ASSERT_TRUE(dump);
    std::string screen = ScreenText(dump->Vga);
    EXPECT_TRUE(ShowsInOrder(screen, run.ScreenLines)) << screen;
}

INSTANTIATE_TEST_SUITE_P(Runs, DosboxBnoxpTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<BnoxpCase>& info) { return info.param.Name; });

// Every way out of a program puts back the vectors it replaced: the system's
// vectors read before and after each run are the same.
struct ExitPath {
    const char* Name;
    const char* Line;
    int ExitCode;
};

const ExitPath ExitPaths[] = {
    {"BnoxpCountLine", "C:\\B-NOXP.EXE", 0},
    {"BnoxpHelp", "C:\\B-NOXP.EXE ?", 1},
    {"AdvertStoppedAtItsPicture", "C:\\ADVSTOP.COM picture", 0},
    {"AdvertCtrlBreak", "C:\\ADVSTOP.COM break", 255},
    {"IntroStoppedInItsSwing", "C:\\INTSTOP.COM swing", 0},
};

void PrintTo(const ExitPath& path, std::ostream* out)
{
    *out << path.Name;
}

class DosboxVectorTest : public testing::TestWithParam<ExitPath> {};

TEST_P(DosboxVectorTest, PutsTheSystemsVectorsBack)
{
    DosDrive drive;
    for (const char* program : {"VECTORS.COM", "B-NOXP.EXE", "ADVSTOP.COM", "INTSTOP.COM"}) {
        drive.AddProgram(program);
    }
    drive.WriteFile("WORK/FILE.TXT", "x");
    ASSERT_TRUE(drive.Run({"set COMSPEC=Z:\\COMMAND.COM", "cd \\WORK", "C:\\VECTORS.COM C:\\BEFORE.TXT",
                           GetParam().Line},
                          {"C:\\VECTORS.COM C:\\AFTER.TXT"}));
    EXPECT_EQ(drive.ExitCode(), GetParam().ExitCode);
    std::string expected = FileContents(drive.Root() / "BEFORE.TXT");
    std::string found = FileContents(drive.Root() / "AFTER.TXT");
    ASSERT_EQ(expected.size(), 19u * 14u);
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(ExitPaths, DosboxVectorTest, testing::ValuesIn(ExitPaths),
                         [](const testing::TestParamInfo<ExitPath>& info) { return info.param.Name; });

}  // namespace
}  // namespace dostest
