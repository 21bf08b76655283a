/*
 * Checks how a command tail is split into parameters, what each parameter does to the global
 * settings, and what is written to the screen. The table-driven test feeds a tail to
 * ReadParameters, then compares the settings and the rows of the emulated screen with the expected
 * ones. The help text is checked line by line, and its exit code in a separate process. Settings
 * persist between calls, so tests that read parameters restore the defaults first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bnoxp/command_line.h"
#include "bnoxp/settings.h"
#include "tests/support/test_pc.h"
#include "tests/support/case_name.h"

namespace {

// Appends by pointer and length, so control characters in the text reach the tail unchanged.
CommandTail TailOf(const std::string& text)
{
    CommandTail tail;
    tail.Clear();
    tail.Append(text.data(), static_cast<uint16_t>(text.size()));
    return tail;
}

// Screen rows come padded with blanks. A row of blanks alone gives an empty string.
std::string Trimmed(const std::string& row)
{
    size_t end = row.find_last_not_of(' ');
    return end == std::string::npos ? "" : row.substr(0, end + 1);
}

struct ParameterCase {
    const char* What;
    std::string Tail;
    const char* Extension;
    const char* Command;
    int16_t Move;
    std::vector<std::string> Lines;  // written back, one a line
};

const ParameterCase Cases[] = {
    {"no parameters", "", ".ZIP", "pkzip ", 0, {}},
    {"-d", "-d", ".ZIP", "pkzip ", 1, {"-d"}},
    {"-arj", "-arj", ".ARJ", "arj a ", 0, {"-arj"}},
    {"-arj then -d", "-arj -d", ".ARJ", "arj a ", 1, {"-arj", "-d"}},
    {"-d then -arj", "-d -arj", ".ARJ", "arj a ", 1, {"-d", "-arj"}},
    {"-arj twice", "-arj -arj", ".ARJ", "arj a ", 0, {"-arj", "-arj"}},
    {"other letter case and other switch signs", "-D -ARJ /? -?", ".ZIP", "pkzip ", 0, {"-D", "-ARJ", "/?", "-?"}},
    {"switches joined", "-d-arj", ".ZIP", "pkzip ", 0, {"-d-arj"}},
    {"a switch with more after it", "-dd ?? -arj2", ".ZIP", "pkzip ", 0, {"-dd", "??", "-arj2"}},
    {"tabs and controls separate", std::string("\t-d\x01-arj\x1f  x "), ".ARJ", "arj a ", 1, {"-d", "-arj", "x"}},
    {"other parameters are kept and ignored", "REPORT.TXT -d", ".ZIP", "pkzip ", 1, {"REPORT.TXT", "-d"}},
};

class ParameterTest : public testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterTest, SetsTheSettingsAndWritesEveryParameterBack)
{
    test::TestPc pc;
    SetDefaultSettings();
    ReadParameters(TailOf(GetParam().Tail));
    EXPECT_STREQ(ArchiveExtension.CString(), GetParam().Extension);
    EXPECT_STREQ(ArchiverCommand.CString(), GetParam().Command);
    EXPECT_EQ(MoveToArchive, GetParam().Move);
    std::vector<std::string> rows = pc.TextRows();
    for (size_t i = 0; i < GetParam().Lines.size(); ++i) {
        EXPECT_EQ(Trimmed(rows[i]), GetParam().Lines[i]) << GetParam().What;
    }
    // The row after the last expected one must be blank, which catches a parameter written twice
    // or split in two. With no parameters this checks the first row.
    EXPECT_EQ(Trimmed(rows[GetParam().Lines.size()]), "") << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(Parameters, ParameterTest, testing::ValuesIn(Cases), test::NamedBy<&ParameterCase::What>());

TEST(HelpTest, WritesTheSevenLinesExactly)
{
    test::TestPc pc;
    ShowHelp();
    std::vector<std::string> rows = pc.TextRows();
    const std::vector<std::string> help = {
        std::string(23, ' ') + "B-NoxP Help Utility",
        "",
        std::string(11, ' ') + "Parameters: -d    <-----> move to archive",
        std::string(23, ' ') + "-arj  <-----> use ARJ",
        std::string(24, ' ') + "?    <-----> this HELP screen!",
        "",
        std::string(11, ' ') + "Usage -----> B-NoxP <Parametres>",
    };
    // The lengths check the expected text itself, so a miscounted run of blanks above shows up: 23
    // blanks and 19 characters make 42.
    const size_t lengths[] = {42, 0, 52, 44, 54, 0, 43};
    for (size_t i = 0; i < help.size(); ++i) {
        EXPECT_EQ(Trimmed(rows[i]), help[i]);
        EXPECT_EQ(help[i].size(), lengths[i]);
    }
}

TEST(HelpTest, QuestionMarkEndsWithExitCodeOne)
{
    // The statement runs in a child process, so the exit does not end the test program. The empty
    // pattern accepts whatever is written to standard error.
    EXPECT_EXIT(
        {
            test::TestPc pc;
            SetDefaultSettings();
            ReadParameters(TailOf("-d ? -arj"));
        },
        testing::ExitedWithCode(1), "");
}

TEST(NextParameterTest, FindsNothingInSeparatorsAlone)
{
    // Six characters, with a blank at each end, so the search has to run to the end of the tail
    // and still find nothing.
    CommandTail tail = TailOf(std::string(" \t\r\n\x01 ", 6));
    uint8_t position = 0;
    CommandTail parameter;
    EXPECT_FALSE(NextParameter(tail, position, parameter));
    EXPECT_EQ(parameter.Length, 0);
}

}  // namespace
