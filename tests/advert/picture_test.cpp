// The advert's picture as its stream decodes onto a cleared 80x50 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "advert/advert_picture.h"
#include "tools/crunch_decoder.h"

namespace {

// Decodes the advert's crunched stream into a grid of cells and checks the result by layout rules,
// with no stored copy of the screen to compare against. The fixture holds the decoded screen, and
// its helpers turn the layout's one-based rows and columns into the grid's zero-based ones. A
// table of texts with their places serves both the wording test and the colour test. The remaining
// tests scan regions cell by cell for the characters and attributes allowed there. A cell also
// records whether the stream wrote it, which tells a written blank from a cell that was skipped.
constexpr uint8_t Blue = 1, Cyan = 3, LightGrey = 7, DarkGrey = 8, LightBlue = 9, Yellow = 14, White = 15;

class AdvertPictureTest : public testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so the stream is decoded anew each time
    // and no test sees another's screen.
    const crunch::Screen Screen = crunch::DecodeStream({AdvertPicture, AdvertPictureLength});

    // Rows and columns from 1, as the picture's layout counts them.
    const crunch::Cell& At(int row, int column) const { return Screen.At(row - 1, column - 1); }

    // Both ends are included: columns 28 to 52 give 25 characters. The bytes stay in code page
    // 437, so expected texts must pass through Cp437 first.
    std::string Text(int row, int first, int last) const
    {
        std::string text;
        for (int column = first; column <= last; ++column) {
            text += static_cast<char>(At(row, column).Character);
        }
        return text;
    }

    // A blank put there by the stream counts as written; only cells the stream skipped do not.
    bool RowWritten(int row) const
    {
        for (int column = 1; column <= 80; ++column) {
            if (At(row, column).Written) {
                return true;
            }
        }
        return false;
    }
};

// The picture's texts, with its signs as code page 437 bytes.
std::string Cp437(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const std::string rest = utf8.substr(i);
        // rfind with position 0 can match only at the start of rest, so this is a prefix test.
        if (rest.rfind("φ", 0) == 0) {
            out += '\xED';
            // The loop's own ++i takes the last byte of the sign. In UTF-8 φ has two bytes, so one
            // is skipped here; ∞ has three, so its branch skips two.
            i += std::string("φ").size() - 1;
        } else if (rest.rfind("·", 0) == 0) {
            out += '\xFA';
            i += std::string("·").size() - 1;
        } else if (rest.rfind("∞", 0) == 0) {
            out += '\xEC';
            i += std::string("∞").size() - 1;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// First and Last are one-based and inclusive, so Last - First + 1 must equal the text's length
// once each sign has become one byte.
struct PlacedText {
    int Row;
    int First;
    int Last;
    const char* Utf8;
};

constexpr PlacedText Texts[] = {
    {1, 28, 52, "ThiZ FiLe WaS LeeChed ofF"},
    {16, 10, 27, "φ K-LabS  World Hq"},
    {16, 50, 70, "QUORiX MemBer BoArd φ"},
    {17, 8, 72, "φ iNcRediBLe 1 Node SyStem RunNinG oN PCB 15.2   SySop : Tornex φ"},
    {18, 14, 69, "∞ CaLL +999 55 501234 EveRy FriDay & SaTurDay From 22h ∞"},
    {20, 38, 41, "Get:"},
    {23, 2, 78, "φ PPEs·PCboard StuFF·Do0Rs·PaScAL, C++, Visual Basic, Assembler proGraMMing φ"},
    {24, 3, 77, "φ TeChno·HarDcore·Rave·Rock·MeTal·Pop moDuLes in MOD·S3M·XM·IT·STM·OthEr· φ"},
    {25, 2, 78, "φ SOuNds in VOC, WAV & othEr FOrmAts·InStRuMeNts For MoDuLeS·H/P/A/V·TeXts· φ"},
    {26, 2, 78, "φ MaNy COnFeReNces·SHaReWaRe·X-Files·AdULt PiCtuRes·RouMoRs·ANSI·ASCII·RIP· φ"},
    {27, 3, 77, "φ ELeCtrOniCs·JOkEs·GAmEs·CHEaTs·TraiNers·PatChes·SoLuTionS·LyRiCs·TABs·  φ"},
    {28, 4, 76, "φ ChoRds·QUORiX·RZV ReLeaSes·DOS UtiLs·ProGrams·WInDows 95·MoDem sTuff· φ"},
    {29, 3, 77, "φ LeVeLs For Games·TUN·RTS·TuToriALs·BoMbS·ViRi·TRojAn·InTeRnEt·IRC·More! φ"},
};

TEST_F(AdvertPictureTest, TextsStandAtTheirRowsAndColumns)
{
    for (const PlacedText& t : Texts) {
        const std::string expected = Cp437(t.Utf8);
        // Catches a table row whose columns do not fit its text before the screen is compared;
        // "Get:" at 38 to 41 gives 4.
        ASSERT_EQ(static_cast<int>(expected.size()), t.Last - t.First + 1) << t.Utf8;
        EXPECT_EQ(Text(t.Row, t.First, t.Last), expected) << "row " << t.Row;
    }
}

TEST_F(AdvertPictureTest, RowsLeftAloneAreUntouched)
{
    for (int row : {2, 15, 19, 21, 22, 30, 31, 32, 33, 49, 50}) {
        EXPECT_FALSE(RowWritten(row)) << "row " << row;
    }
}

TEST_F(AdvertPictureTest, BandColoursByColumn)
{
    // The limits are each band's last column: 29 is still light grey, 30 is white, 48 is white and
    // 49 is light grey again.
    const auto bandColour = [](int column) {
        return column <= 10   ? DarkGrey
               : column <= 29 ? LightGrey
               : column <= 48 ? White
               : column <= 68 ? LightGrey
                              : DarkGrey;
    };
    for (int row = 39; row <= 45; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(At(row, column).Character, 0xFA) << row << "," << column;
            ASSERT_EQ(At(row, column).Attribute, bandColour(column)) << row << "," << column;
        }
    }
    // Row 46 is the band's broken edge: blanks up to column 72, except for other characters at 61,
    // 71 and 72. The blanks are written cells, so their attributes are checked too.
    for (int column = 1; column <= 72; ++column) {
        const bool block = column == 61 || column == 71 || column == 72;
        EXPECT_EQ(At(46, column).Character == ' ', !block) << column;
        EXPECT_EQ(At(46, column).Attribute, column <= 60 ? DarkGrey : LightGrey) << column;
    }
    for (int column = 73; column <= 80; ++column) {
        EXPECT_FALSE(At(46, column).Written) << column;
    }
}

TEST_F(AdvertPictureTest, LineColours)
{
    // Indexed by row - 23, one colour for each of rows 23 to 29: the list is brightest in the
    // middle, at row 26, and darkens towards both ends.
    constexpr uint8_t listColours[] = {DarkGrey, DarkGrey, LightGrey, White, LightGrey, DarkGrey, DarkGrey};
    for (const PlacedText& t : Texts) {
        for (int column = t.First; column <= t.Last; ++column) {
            const crunch::Cell& cell = At(t.Row, column);
            if (t.Row >= 23) {
                EXPECT_EQ(cell.Attribute, listColours[t.Row - 23]) << t.Row << "," << column;
            } else if (t.Row == 20) {
                EXPECT_EQ(cell.Attribute, LightGrey);
            } else if (cell.Character == 0xED || cell.Character == 0xEC) {
                // In rows 1 and 16 to 18 only the signs are checked here; the words between them
                // change colour letter by letter and have a test of their own.
                EXPECT_EQ(cell.Attribute, Yellow) << t.Row << "," << column;
            }
        }
    }
}

// Each word of rows 1 and 16-18 starts white and ends blue when it is long enough.
TEST_F(AdvertPictureTest, WordsShadeFromWhiteThroughLightBlueToBlue)
{
    for (int row : {1, 16, 17, 18}) {
        for (int column = 1; column <= 80; ++column) {
            const crunch::Cell& cell = At(row, column);
            // A word starts after a blank or a yellow sign. The column == 1 test must come first,
            // since the cell to the left would otherwise be looked up outside the row.
            const bool wordStart =
                cell.Written && cell.Attribute != Yellow && cell.Character != ' ' &&
                (column == 1 || At(row, column - 1).Character == ' ' || At(row, column - 1).Attribute == Yellow);
            if (!wordStart) {
                continue;
            }
            std::vector<uint8_t> colours;
            for (int c = column;
                 c <= 80 && At(row, c).Written && At(row, c).Character != ' ' && At(row, c).Attribute != Yellow; ++c) {
                colours.push_back(At(row, c).Attribute);
            }
            EXPECT_EQ(colours.front(), White) << row << "," << column;
            // Ranks may stay equal or rise, never fall: white, light blue, blue, blue passes,
            // while white, blue, light blue fails. Any colour other than white and light blue gets
            // rank 2, so this check alone does not demand blue.
            EXPECT_TRUE(std::is_sorted(colours.begin(), colours.end(),
                                       [](uint8_t a, uint8_t b) {
                                           const auto rank = [](uint8_t c) {
                                               return c == White ? 0 : c == LightBlue ? 1 : 2;
                                           };
                                           return rank(a) < rank(b);
                                       }))
                << row << "," << column;
            // Words of one or two letters are too short for all three colours, such as the lone 1
            // in row 17, so their last colour is left open.
            if (colours.size() >= 3) {
                EXPECT_EQ(colours.back(), Blue) << row << "," << column;
            }
        }
    }
}

TEST_F(AdvertPictureTest, LatticeCrossesEveryThirdColumn)
{
    for (int row = 3; row <= 14; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const uint8_t c = At(row, column).Character;
            // The name and the blanks lie over the lattice, so only cells that still show a line
            // or a cross are judged.
            if (c != 0xC4 && c != 0xC5) {
                continue;
            }
            EXPECT_TRUE(column >= 5 && column <= 74) << row << "," << column;
            // Columns 5, 8, 11 and so on up to 74 leave remainder 2, so the lattice's outer limits
            // both fall on a cross column.
            EXPECT_EQ(c, column % 3 == 2 ? 0xC5 : 0xC4) << row << "," << column;
            EXPECT_TRUE(At(row, column).Attribute == DarkGrey || At(row, column).Attribute == White ||
                        At(row, column).Attribute == LightGrey);
        }
    }
    EXPECT_EQ(At(3, 5).Character, 0xC5);
    for (int column = 45; column <= 52; ++column) {
        EXPECT_NE(At(3, column).Character, 0xC4) << column;
    }
    for (int column = 1; column < 24; ++column) {
        EXPECT_EQ(At(14, column).Character, ' ') << column;
    }
}

TEST_F(AdvertPictureTest, NameIsDrawnInWhiteDollarStrokesWithCyanOuterEdges)
{
    int strokes = 0;
    for (int row = 1; row <= 50; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const crunch::Cell& cell = At(row, column);
            if (cell.Character == '$') {
                ++strokes;
                EXPECT_TRUE(row >= 4 && row <= 13 && column >= 9 && column <= 72) << row << "," << column;
                EXPECT_TRUE(cell.Attribute == White || cell.Attribute == Cyan);
            }
            if (cell.Attribute == Cyan && cell.Character != ' ') {
                // Blanks are left out because their foreground colour cannot be seen.
                EXPECT_TRUE(column == 9 || column >= 66) << row << "," << column;
            }
        }
    }
    // Without a minimum, a picture with no strokes at all would pass the loop above.
    EXPECT_GT(strokes, 200);
    for (int row = 4; row <= 13; ++row) {
        EXPECT_EQ(At(row, 9).Attribute, Cyan) << row;
    }
}

TEST_F(AdvertPictureTest, UsesOnlyItsColoursAndCharacters)
{
    const std::set<uint8_t> colours = {Blue, Cyan, LightGrey, DarkGrey, LightBlue, Yellow, White};
    const std::set<uint8_t> signs = {0xC4, 0xC5, 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD,
                                     0xDE, 0xDF, 0xEC, 0xED, 0xF8, 0xFA, 0x9B};
    std::set<uint8_t> used;
    for (const crunch::Cell& cell : Screen.Cells) {
        if (!cell.Written) {
            continue;
        }
        // The high half of the attribute holds background and blink, so the picture has neither.
        EXPECT_EQ(cell.Attribute & 0xF0, 0);
        if (cell.Character != ' ') {
            EXPECT_EQ(colours.count(cell.Attribute & 15), 1u) << int(cell.Attribute);
            used.insert(cell.Attribute);
        }
        EXPECT_TRUE((cell.Character >= 32 && cell.Character < 127) || signs.count(cell.Character) == 1)
            << int(cell.Character);
    }
    // Equality works both ways: no other colour shows, and each of the seven is used by at least
    // one visible character.
    EXPECT_EQ(used, colours);
}

TEST_F(AdvertPictureTest, BordersAreBlueShadingAndHalfBlocks)
{
    const std::set<uint8_t> shading = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF};
    // Indexed by the one-based row, so entry 0 stays unused and row 48 is the highest index
    // needed.
    int cells[50] = {};
    for (int row : {34, 35, 36, 37, 38, 47, 48}) {
        for (int column = 1; column <= 80; ++column) {
            const crunch::Cell& cell = At(row, column);
            if (cell.Written && cell.Character != ' ') {
                ++cells[row];
                EXPECT_EQ(shading.count(cell.Character), 1u) << row << "," << column;
                EXPECT_TRUE(cell.Attribute == Blue || cell.Attribute == LightBlue) << row << "," << column;
            }
        }
    }
    // Rows 35 to 37 are the body of the upper border; its edge rows 34 and 38 must each hold fewer
    // visible cells than any of them.
    for (int dense : {35, 36, 37}) {
        EXPECT_GT(cells[dense], cells[34]) << dense;
        EXPECT_GT(cells[dense], cells[38]) << dense;
    }
    EXPECT_GT(cells[47], 0);
    EXPECT_GT(cells[48], 0);
}

}  // namespace
