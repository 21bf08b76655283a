// make_rom_font's alternate table holds 8 columns a glyph, so it refuses a
// 9-dot font whose ninth column is not what the line-graphics rule shows
// (a copy of the eighth in C0h-DFh, blank elsewhere), and writes no table.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/support/file_contents.h"

namespace {

// A 9-dot, 16-pixel BDF font of two glyphs, each one row of dots on a blank
// cell; a row is 9 bits, written as 2 bytes, the ninth dot 0080h.
std::string NineDotFont(const char* rowOfA, const char* rowOfC4)
{
    std::string font = "STARTFONT 2.1\nFONT -test-ninth-medium-r-normal--16-160-75-75-c-90-iso10646-1\nSIZE 16 75 75\n"
                       "FONTBOUNDINGBOX 9 16 0 -4\nSTARTPROPERTIES 5\nPIXEL_SIZE 16\nFONT_ASCENT 12\nFONT_DESCENT 4\n"
                       "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 2\n";
    const struct {
        const char* Name;
        int CodePoint;
        const char* Row;
    } glyphs[] = {{"A", 'A', rowOfA}, {"boxh", 0x2500, rowOfC4}};  // U+2500 is code page 437's C4h
    for (const auto& glyph : glyphs) {
        font += std::string("STARTCHAR ") + glyph.Name + "\nENCODING " + std::to_string(glyph.CodePoint) +
                "\nSWIDTH 540 0\nDWIDTH 9 0\nBBX 9 16 0 -4\nBITMAP\n";
        for (int row = 0; row < 16; ++row) {
            font += row == 7 ? glyph.Row : "0000";
            font += "\n";
        }
        font += "ENDCHAR\n";
    }
    return font + "ENDFONT\n";
}

struct FontCase {
    const char* Name;
    const char* RowOfA;
    const char* RowOfC4;
    const char* Refusal;  // nullptr: the table is written
};

void PrintTo(const FontCase& fontCase, std::ostream* out)
{
    *out << fontCase.Name;
}

class NinthColumn : public testing::TestWithParam<FontCase> {
protected:
    void SetUp() override { Folder = test::MakeTestScratchFolder(); }
    void TearDown() override
    {
        if (!Folder.empty()) {
            std::filesystem::remove_all(Folder);
        }
    }
    std::filesystem::path Folder;
};

TEST_P(NinthColumn, FollowsTheLineGraphicsRuleOrTheFontIsRefused)
{
    const FontCase& fontCase = GetParam();
    std::ofstream(Folder / "nine.bdf") << NineDotFont(fontCase.RowOfA, fontCase.RowOfC4);
    const std::string command = std::string("'") + MAKE_ROM_FONT + "' --alternates '" + ROM_FONT_FOLDER +
                                "/Px_IBM_VGA8.ttf' '" + (Folder / "nine.bdf").string() + "' 16 Alternates '" +
                                (Folder / "table.cpp").string() + "' 2> '" + (Folder / "message").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string message = test::FileContents(Folder / "message");
    if (fontCase.Refusal == nullptr) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << message;
        ASSERT_TRUE(std::filesystem::exists(Folder / "table.cpp"));
        const std::string text = test::FileContents(Folder / "table.cpp");
        EXPECT_NE(text.find("  // 41\n"), std::string::npos) << "A differs from the 8x16 font's";
        EXPECT_EQ(text.find("  // C4\n"), std::string::npos) << "C4h is the 8x16 font's, its ninth dot the hardware's";
    } else {
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(message.find(fontCase.Refusal), std::string::npos) << message;
        EXPECT_FALSE(std::filesystem::exists(Folder / "table.cpp"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, NinthColumn,
    testing::Values(FontCase{"AsTheHardwareShowsIt", "FF00", "FF80", nullptr},
                    FontCase{"ANinthDotOutsideTheLineGraphics", "FF80", "FF80", "the ninth column of 41h"},
                    FontCase{"ALineGraphicsGlyphWithoutItsCopy", "FF00", "FF00", "the ninth column of C4h"}),
    [](const testing::TestParamInfo<FontCase>& info) { return info.param.Name; });

}  // namespace
