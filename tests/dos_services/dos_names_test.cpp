/*
 * Checks how host file names, argument lists and a child program's output are brought into DOS
 * form. The tests pass strings straight to the functions and need no files: one function decides
 * whether a folder entry is listed, another compares a name with a pattern, and a pair joins
 * arguments into a command tail and splits a tail into words. The output filter alone is an object
 * with state: Feed appends to the caller's string and holds an unfinished sequence until the next
 * call, so each separate stream needs its own filter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/host/dos_services/dos_services.h"

namespace {

using host::DosVisibility;

TEST(DosNamesTest, ListsOnlyRegularFilesWhoseNamesFitEightDotThree)
{
    struct Case {
        const char* Name;
        bool Regular;
        DosVisibility Expected;
    };
    // A leading dot marks a hidden name and does not count as the dot before an extension;
    // otherwise .HIDDEN would have an extension of six letters. A further dot rules the name out,
    // as in .config.json.
    const Case cases[] = {
        {"REPORT.TXT", true, DosVisibility::Listed},
        {"report.txt", true, DosVisibility::Listed},  // the host keeps lower case
        {"ABCDEFGH.TXT", true, DosVisibility::Listed},
        {"MAKEFILE", true, DosVisibility::Listed},
        {"A.B", true, DosVisibility::Listed},
        {"A~1.$$$", true, DosVisibility::Listed},
        {"ABCDEFGHI", true, DosVisibility::NotListed},    // nine before the dot
        {"REPORT.TEXT", true, DosVisibility::NotListed},  // four after it
        {"A.B.C", true, DosVisibility::NotListed},        // two dots
        {"REPORT.", true, DosVisibility::NotListed},      // nothing after the dot
        {"MY FILE", true, DosVisibility::NotListed},      // a blank
        {"A*B", true, DosVisibility::NotListed},          // a wildcard
        {"A+B", true, DosVisibility::NotListed},
        {"caf\xC3\xA9", true, DosVisibility::NotListed},  // UTF-8 bytes
        {"", true, DosVisibility::NotListed},
        {"-d", true, DosVisibility::Listed},  // DOS holds it; B-NOXP's scan skips it
        {"-R.TXT", true, DosVisibility::Listed},
        {".HIDDEN", true, DosVisibility::ListedHidden},
        {".profile", true, DosVisibility::ListedHidden},
        {".-d", true, DosVisibility::ListedHidden},
        {".", false, DosVisibility::NotListed},
        {"..", false, DosVisibility::NotListed},
        {".config.json", true, DosVisibility::NotListed},
        {"SUBDIR", false, DosVisibility::NotListed},  // folders and links
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::VisibilityOf(c.Name, c.Regular), c.Expected) << c.Name;
    }
}

TEST(DosNamesTest, MatchesWildcardsAsTheFcbFormsCompare)
{
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Matches;
    };
    const Case cases[] = {
        {"*.*", "REPORT.TXT", true},
        {"*.*", "MAKEFILE", true},
        {"*.*", "A.B", true},
        {"*.TXT", "report.txt", true},
        {"*.TXT", "REPORT.DOC", false},
        {"R*.*", "REPORT.TXT", true},
        {"R*.*", "NOTES.TXT", false},
        {"?.C", "A.C", true},
        {"?.C", "AB.C", false},
        {"*", "MAKEFILE", true},
        {"*", "REPORT.TXT", false},         // no extension in the pattern: blanks
        {"REP*T.TXT", "REPORT.TXT", true},  // all after "*" is ignored
        {"REPORT.TXT", "REPORT.TXT", true},
        {"REPORT.TXT", "REPORT.TX", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::MatchesDosPattern(c.Pattern, c.Name), c.Matches) << c.Pattern << " " << c.Name;
    }
}

// The program segment prefix has 128 bytes for the tail: a length byte, 126 characters and a
// closing carriage return.
TEST(DosNamesTest, CommandTailJoinsTheArgumentsAndKeeps126Characters)
{
    EXPECT_EQ(host::CommandTailOf({}), "");
    EXPECT_EQ(host::CommandTailOf({"-d", "-arj"}), "-d -arj");
    // The blank inside an argument looks the same as the one between arguments, so the tail no
    // longer tells where "a b" ended.
    EXPECT_EQ(host::CommandTailOf({"a b", "c"}), "a b c");
    std::string long126(126, 'x');
    EXPECT_EQ(host::CommandTailOf({long126}), long126);
    EXPECT_EQ(host::CommandTailOf({long126 + "y"}), long126);
    // 125 characters and the joining blank already make 126, so all of -d is cut and the blank
    // stays.
    EXPECT_EQ(host::CommandTailOf({std::string(125, 'x'), "-d"}), std::string(125, 'x') + " ");
}

TEST(DosNamesTest, TailWordsSplitAtBlanksAndControls)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(host::TailWords("/C pkzip REPORT.ZIP REPORT.TXT"), (Words{"/C", "pkzip", "REPORT.ZIP", "REPORT.TXT"}));
    // A run of blanks and tabs separates words once, and blanks at either end make no empty word.
    EXPECT_EQ(host::TailWords("  /C\tdel   A.B  "), (Words{"/C", "del", "A.B"}));
    EXPECT_EQ(host::TailWords(""), Words{});
    EXPECT_EQ(host::TailWords("$(rm);x|y"), Words{"$(rm);x|y"});  // no shell: characters stay as they are
}

TEST(ChildOutputFilterTest, KeepsWhatTheTextConsoleCanShow)
{
    struct Case {
        const char* What;
        std::string Written;
        std::string Shown;
    };
    // A character without a glyph gives one question mark however many bytes it had, and a broken
    // sequence does not swallow the byte after it. The literal with the controls is split so that
    // its b is not read as another hex digit, and its length is given because it holds a zero
    // byte.
    const Case cases[] = {
        {"plain text and line ends", "Adding: A.TXT\r\n", "Adding: A.TXT\r\n"},
        {"bell, backspace and tab stay", "a\a\bb\tc", "a\a\bb\tc"},
        {"other controls go",
         std::string("a\x01\x0c\x7f"
                     "b\0c",
                     7),
         "abc"},
        {"colour sequences go", "\x1b[1;32mOK\x1b[0m", "OK"},
        {"cursor and erase sequences go", "\x1b[2K\x1b[10;1H\x1b[?25lx", "x"},
        {"title sequences go", "\x1b]0;title\x07y\x1b]2;t\x1b\\z", "yz"},
        {"character set selection goes", "\x1b(Bq", "q"},
        {"UTF-8 becomes code page 437", "caf\xC3\xA9 \xE2\x94\x80\xE2\x96\x88 \xCF\x80", "caf\x82 \xC4\xDB \xE3"},
        {"no glyph gives a question mark", "\xE2\x82\xAC \xF0\x9F\x98\x80", "? ?"},
        {"a cut sequence", "\xC3x", "?x"},
        {"a stray continuation byte", "\x80y", "?y"},
    };
    for (const Case& c : cases) {
        host::ChildOutputFilter filter;
        std::string shown;
        filter.Feed(c.Written, shown);
        EXPECT_EQ(shown, c.Shown) << c.What;
    }
}

TEST(ChildOutputFilterTest, FollowsSequencesSplitAcrossReads)
{
    host::ChildOutputFilter filter;
    std::string shown;
    // The cuts fall inside the colour sequence ESC [31m and inside the three bytes E2 94 80, which
    // become the single byte C4.
    for (std::string piece : {"a\x1b", "[3", "1mb\xE2", "\x94",
                              "\x80"
                              "c"}) {
        filter.Feed(piece, shown);
    }
    EXPECT_EQ(shown, "ab\xC4"
                     "c");
}

}  // namespace
