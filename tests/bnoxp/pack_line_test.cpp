/*
 * Checks the text side of packing: cutting a file name to its base name, making the archive name
 * from that, and joining archiver, archive and file into one command line. The steps run in that
 * order, each on the result of the one before. The archiver and the extension come from global
 * settings, so each test restores the defaults first. The names are plain text here, and no file
 * is touched.
 */
#include <gtest/gtest.h>

#include "bnoxp/pack_line.h"
#include "bnoxp/settings.h"
#include "tests/support/case_name.h"

namespace {

FileName NameOf(const char* text)
{
    FileName name;
    name.Assign(text);
    return name;
}

struct NameCut {
    const char* Name;
    const char* BaseName;
    const char* ArchiveName;
};

class NameCutTest : public testing::TestWithParam<NameCut> {};

// The cut goes by count and does not look for a dot: FOO.C becomes F and MAKEFILE becomes MAKE.
// Four characters leave an empty base name, and three or fewer stay whole.
TEST_P(NameCutTest, CutsTheLastFourCharactersOfNamesOfFourOrMore)
{
    SetDefaultSettings();
    FileName name = NameOf(GetParam().Name);
    // Cuts in place, so the archive name below is made from the base name and not from the full
    // one.
    CutToBaseName(name);
    EXPECT_STREQ(name.CString(), GetParam().BaseName);
    EXPECT_STREQ(ArchiveNameOf(name).CString(), GetParam().ArchiveName);
}

INSTANTIATE_TEST_SUITE_P(Names, NameCutTest,
                         testing::Values(NameCut{"REPORT.TXT", "REPORT", "REPORT.ZIP"},
                                         NameCut{"ABCDEFGH.TXT", "ABCDEFGH", "ABCDEFGH.ZIP"},
                                         NameCut{"NOTES.TX", "NOTE", "NOTE.ZIP"}, NameCut{"FOO.C", "F", "F.ZIP"},
                                         NameCut{"MAKEFILE", "MAKE", "MAKE.ZIP"}, NameCut{"README", "RE", "RE.ZIP"},
                                         NameCut{"A.BC", "", ".ZIP"}, NameCut{"ABCD", "", ".ZIP"},
                                         NameCut{"A.B", "A.B", "A.B.ZIP"}, NameCut{"AB", "AB", "AB.ZIP"},
                                         NameCut{"A", "A", "A.ZIP"}, NameCut{"", "", ".ZIP"}),
                         test::NamedBy<&NameCut::Name>());

struct PackLineCase {
    bool Arj;
    const char* FullName;
    const char* PackLine;
};

class PackLineTest : public testing::TestWithParam<PackLineCase> {};

TEST_P(PackLineTest, NamesTheArchiverTheArchiveAndTheFile)
{
    SetDefaultSettings();
    if (GetParam().Arj) {
        UseArj();
    }
    FileName fullName = NameOf(GetParam().FullName);
    // A copy is cut because the packing line still needs the whole file name.
    FileName baseName = fullName;
    CutToBaseName(baseName);
    PackLineText line = BuildPackLine(ArchiveNameOf(baseName), fullName);
    EXPECT_STREQ(line.CString(), GetParam().PackLine);
    // The archive check finds the archive on the packing line again.
    EXPECT_STREQ(ArchiveNameOnPackLine(line).CString(), ArchiveNameOf(baseName).CString());
}

INSTANTIATE_TEST_SUITE_P(Lines, PackLineTest,
                         testing::Values(PackLineCase{false, "REPORT.TXT", "pkzip REPORT.ZIP REPORT.TXT"},
                                         PackLineCase{false, "REPORT.DOC", "pkzip REPORT.ZIP REPORT.DOC"},
                                         PackLineCase{true, "REPORT.TXT", "arj a REPORT.ARJ REPORT.TXT"},
                                         PackLineCase{false, "ABCD", "pkzip .ZIP ABCD"},
                                         PackLineCase{true, "ABCDEFGH.TXT", "arj a ABCDEFGH.ARJ ABCDEFGH.TXT"}),
                         test::NamedBy<&PackLineCase::PackLine>());

// The full line would be 15 + 27 + 1 + 12 = 55 characters. At 50 the file name loses its last
// five, and ABCDEFG is what remains of it.
TEST(PackLineTest, KeepsItsFirstFiftyCharacters)
{
    SetDefaultSettings();
    // Replaces the global command after the defaults are set; the trailing blank is part of it, as
    // in "pkzip ".
    ArchiverCommand.Assign("a-fifteen-char ");
    ArchiveName archive;
    archive.Assign("ABCDEFGHIJKL.ABCDEFGHIJKLMN");  // 27, the longest archive name
    PackLineText line = BuildPackLine(archive, NameOf("ABCDEFGH.TXT"));
    EXPECT_EQ(line.Length, 50);
    EXPECT_STREQ(line.CString(), "a-fifteen-char ABCDEFGHIJKL.ABCDEFGHIJKLMN ABCDEFG");
}

}  // namespace
