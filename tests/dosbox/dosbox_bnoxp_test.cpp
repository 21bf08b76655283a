// B-NOXP.EXE in DOSBox with DOSBox's own COMMAND.COM and del, and our DOS
// PKZIP.COM writing real (stored) ZIP archives: switches, exit codes, the
// archive check before each delete (also on deflated and ARJ archives made
// on the host), and the vectors left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/archive_check/damaged_archive.h"
#include "tests/dosbox/dosbox_run.h"
#include "tests/support/file_contents.h"

namespace test {
namespace {

// An archive of REPORT.TXT made on the host before the run, with no
// archiver on the DOS path, so the check reads this archive.
enum class Prepared : uint8_t {
    None,
    Stale,       // REPORT.ZIP holding another REPORT.TXT
    Deflated,    // REPORT.ZIP by zip -9, whole
    Forged,      // REPORT.ZIP by zip -9 of other bytes, with the file's CRC-32
    ArjMethod1,  // REPORT.ARJ by arj -m1, whole
    // REPORT.ZIP by zip -9, whole, of the file before one byte changed in a
    // phrase that repeats: a back-reference covers that byte, so only its
    // compare with the check's history window finds the change.
    ChangedUnderABackReference,
};

struct BnoxpCase {
    const char* Name;
    const char* Arguments;
    std::vector<std::string> Files;
    Prepared Before;
    bool ArchiverOnPath;
    int ExitCode;
    std::vector<std::string> Archives;     // written and whole (unzip -t)
    std::vector<std::string> Kept;         // sources still there; the folder holds nothing else
    std::vector<std::string> ScreenLines;  // in this order, not necessarily adjacent
};

const std::vector<std::string> TwoFiles{"REPORT.TXT", "NOTES.DOC"};

// clang-format off
const BnoxpCase Cases[] = {
    {"PacksEveryFileAndKeepsThem", "", TwoFiles, Prepared::None, true, 0, {"REPORT.ZIP", "NOTES.ZIP"}, TwoFiles,
     {"Made on special request of ZiNK-Ra", "Total files:2"}},
    {"DashDDeletesWhatTheArchivesHold", "-d", TwoFiles, Prepared::None, true, 0, {"REPORT.ZIP", "NOTES.ZIP"}, {},
     {"Total files:2"}},
    {"DashDKeepsFilesWithoutAnArchive", "-d", TwoFiles, Prepared::None, false, 0, {}, TwoFiles,
     {"Illegal command: pkzip", "kept", "Total files:2"}},
    {"QuestionMarkShowsHelpWithCodeOne", "?", TwoFiles, Prepared::None, true, 1, {}, TwoFiles,
     {"B-NoxP Help Utility", "Usage -----> B-NoxP <Parametres>"}},
    {"HelpAfterDashDPacksNothing", "-d ?", TwoFiles, Prepared::None, true, 1, {}, TwoFiles,
     {"-d", "B-NoxP Help Utility"}},
    {"DashDKeepsAFileItsOldArchiveDoesNotHold", "-d", {"REPORT.TXT"}, Prepared::Stale, false, 0, {"REPORT.ZIP"}, {"REPORT.TXT"},
     {"REPORT.TXT kept"}},
    {"DashArjAsksForArj", "-arj -d", {"REPORT.TXT"}, Prepared::None, true, 0, {}, {"REPORT.TXT"},
     {"Illegal command: arj", "REPORT.TXT kept", "Total files:1"}},
    {"OtherParametersAreIgnored", "-D /? -d-arj", {"REPORT.TXT"}, Prepared::None, true, 0, {"REPORT.ZIP"}, {"REPORT.TXT"},
     {"Total files:1"}},
    {"DashDDeletesWhatADeflatedArchiveGivesBack", "-d", {"REPORT.TXT"}, Prepared::Deflated, false, 0, {"REPORT.ZIP"},
     {}, {"Total files:1"}},
    {"DashDKeepsAFileItsForgedArchiveDoesNotGiveBack", "-d", {"REPORT.TXT"}, Prepared::Forged, false, 0, {},
     {"REPORT.TXT"}, {"REPORT.TXT kept: the data in REPORT.ZIP does not match the file", "Total files:1"}},
    {"DashDKeepsAFileChangedUnderABackReference", "-d", {"REPORT.TXT"}, Prepared::ChangedUnderABackReference, false, 0,
     {}, {"REPORT.TXT"}, {"REPORT.TXT kept: the data in REPORT.ZIP does not match the file", "Total files:1"}},
    {"DashArjDeletesWhatAnArjArchiveGivesBack", "-arj -d", {"REPORT.TXT"}, Prepared::ArjMethod1, false, 0, {}, {},
     {"Total files:1"}},
    // pkzip would take the name for a switch.
    {"NamesBeginningWithADashAreNotPacked", "-d", {"-D.TXT"}, Prepared::None, true, 0, {}, {"-D.TXT"},
     {"Total files:0"}},
    {"EmptyFolderSaysSo", "", {}, Prepared::None, true, 0, {}, {}, {"No files in this directory!", "Total files:0"}},
    {"ArchivesAreNotPackedAgain", "-d", {"OLD.ZIP", "OLD.ARJ"}, Prepared::None, true, 0, {}, {"OLD.ZIP", "OLD.ARJ"},
     {"Total files:0"}},
};
// clang-format on

void PrintTo(const BnoxpCase& run, std::ostream* out)
{
    *out << run.Name;
}

class DosboxBnoxpTest : public testing::TestWithParam<BnoxpCase> {};

// Long enough for deflate's dynamic codes and ARJ's back-references.
std::string MakeLongReport()
{
    std::string text;
    for (int i = 0; i < 150; ++i) {
        text += "line " + std::to_string(i * 7919 % 1000) + " of the quarterly report\r\n";
    }
    return text;
}

const std::string LongReport = MakeLongReport();

void Pack(const DosDrive& drive, const std::string& contents, const std::string& command)
{
    std::filesystem::create_directories(drive.Root() / "OLD");
    std::ofstream(drive.Root() / "OLD/REPORT.TXT", std::ios::binary) << contents;
    std::string line = "cd '" + (drive.Root() / "OLD").string() + "' && " + command + " >/dev/null";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

void PrepareArchive(const DosDrive& drive, Prepared before)
{
    switch (before) {
    case Prepared::None:
        return;
    case Prepared::Stale:
        return Pack(drive, "an older report\r\n", "zip -q ../WORK/REPORT.ZIP REPORT.TXT");
    case Prepared::Deflated:
        return Pack(drive, LongReport, "zip -q -9 ../WORK/REPORT.ZIP REPORT.TXT");
    case Prepared::ArjMethod1:
        return Pack(drive, LongReport, "arj a -y -m1 ../WORK/REPORT.ARJ REPORT.TXT");
    case Prepared::ChangedUnderABackReference: {
        Pack(drive, LongReport, "zip -q -9 ../WORK/REPORT.ZIP REPORT.TXT");
        std::string changed = LongReport;
        changed[changed.find("quarterly", changed.size() / 2) + 2] = 'A';
        std::ofstream(drive.Root() / "WORK/REPORT.TXT", std::ios::binary) << changed;
        return;
    }
    case Prepared::Forged: {
        Pack(drive, std::string(LongReport.size(), 'o'), "zip -q -9 ../WORK/REPORT.ZIP REPORT.TXT");
        std::string bytes = test::FileContents(drive.Root() / "WORK/REPORT.ZIP");
        test::ForgeCrc(bytes, LongReport);
        std::ofstream(drive.Root() / "WORK/REPORT.ZIP", std::ios::binary) << bytes;
        return;
    }
    }
}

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
    for (const std::string& file : run.Files) {
        drive.WriteFile(Work(file), run.Before == Prepared::None ? "contents of " + file + "\r\n" : LongReport);
    }
    PrepareArchive(drive, run.Before);
    ASSERT_TRUE(drive.Run({"set COMSPEC=Z:\\COMMAND.COM", "path C:\\TOOLS;Z:\\", "cd \\WORK",
                           std::string("C:\\BNOXPDMP.EXE ") + run.Arguments}));
    EXPECT_EQ(drive.ExitCode(), run.ExitCode);

    for (const std::string& archive : run.Archives) {
        std::string test = "unzip -tqq '" + (drive.Root() / Work(archive)).string() + "'";
        EXPECT_EQ(std::system(test.c_str()), 0) << archive;
    }
    std::set<std::string> expected(run.Kept.begin(), run.Kept.end());
    expected.insert(run.Archives.begin(), run.Archives.end());
    if (run.Before == Prepared::ArjMethod1) {
        expected.insert("REPORT.ARJ");
    } else if (run.Before != Prepared::None) {
        expected.insert("REPORT.ZIP");
    }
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
    ASSERT_TRUE(
        drive.Run({"set COMSPEC=Z:\\COMMAND.COM", "cd \\WORK", "C:\\VECTORS.COM C:\\BEFORE.TXT", GetParam().Line},
                  {"C:\\VECTORS.COM C:\\AFTER.TXT"}));
    EXPECT_EQ(drive.ExitCode(), GetParam().ExitCode);
    std::string expected = test::FileContents(drive.Root() / "BEFORE.TXT");
    std::string found = test::FileContents(drive.Root() / "AFTER.TXT");
    ASSERT_EQ(expected.size(), 19u * 14u);
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(ExitPaths, DosboxVectorTest, testing::ValuesIn(ExitPaths),
                         [](const testing::TestParamInfo<ExitPath>& info) { return info.param.Name; });

}  // namespace
}  // namespace test
