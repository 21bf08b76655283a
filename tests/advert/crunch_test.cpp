// The crunch tool: ANSI art in, the shortest stream out, and untrusted
// streams decoded safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tools/crunch_ansi.h"
#include "tools/crunch_decoder.h"
#include "tools/crunch_encoder.h"
#include "tests/support/file_contents.h"

namespace {

using crunch::Cell;
using crunch::Screen;

// Checks the crunch library in-process, in both directions. Art goes through ParseAnsi to a
// Screen, EncodeScreen turns that into a stream of codes, and DecodeStream brings the stream back
// to a Screen; WriteAnsi gives text that ParseAnsi can read again. Tables of small cases pin down
// exact results, seeded random screens test the round trips, and the real picture is held to rules
// of its own. This constant is the code that moves to the start of the next row.
constexpr uint8_t RowCode = 24;

Screen Blank()
{
    return Screen{};
}

// The stream's codes one by one, operands kept with their code.
std::vector<std::vector<uint8_t>> Codes(const std::vector<uint8_t>& stream)
{
    std::vector<std::vector<uint8_t>> codes;
    for (size_t i = 0; i < stream.size();) {
        // Code 26 is followed by a count and a character, code 25 by a count, and the rest stand
        // alone.
        const size_t size = stream[i] == 26 ? 3 : stream[i] == 25 ? 2 : 1;
        // The end is clipped, so a run cut off by the end of the stream becomes a shorter entry
        // instead of reading past it.
        codes.emplace_back(stream.begin() + i, stream.begin() + std::min(stream.size(), i + size));
        i += size;
    }
    return codes;
}

std::vector<uint8_t> RowCodes(int count)
{
    return std::vector<uint8_t>(static_cast<size_t>(count), RowCode);
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct EncodeCase {
    std::string Name;
    // The index is row times 80 plus column, both from zero, so 160 is the start of the third row.
    std::vector<std::pair<int, Cell>> Cells;  // cell index, content
    std::vector<uint8_t> Expected;
};

// The default 0x0F is the colour set by the opening codes 15 and 16, so cells made with it need no
// colour code of their own.
Cell W(char c, uint8_t attribute = 0x0F)
{
    return Cell{static_cast<uint8_t>(c), attribute, true};
}

// The expected streams use these codes: 0 to 15 set the foreground, 16 to 23 the background, 24
// starts a row, 25 and 26 are runs, 27 toggles blink. A run's count is one less than its cells, so
// 26, 3, '-' writes four. Going from attribute 0x01 to 0x41 changes just the background, to 4,
// hence the single code 20.
const std::vector<EncodeCase>& EncodeCases()
{
    // Three bytes for a run beat four equal characters, and 25, 2 beats three single blanks.
    // Character 3 alone would be read as a colour code, so it needs a run of one: 26, 0, 3. A gap
    // may be filled with a blank in the current colour, while a written blank must keep its own.
    static const std::vector<EncodeCase> cases = {
        {"EmptyScreenIsTheOpeningAndFiftyRowCodes", {}, Join({15, 16}, RowCodes(50))},
        {"OneCharacterNeedsNoColourCode", {{0, W('A')}}, Join({15, 16, 'A'}, RowCodes(50))},
        {"GapBeforeACharacterIsAnyBlank", {{3, W('A')}}, Join({15, 16, 25, 2, 'A'}, RowCodes(50))},
        {"FourEqualCharactersMakeARun",
         {{0, W('-')}, {1, W('-')}, {2, W('-')}, {3, W('-')}},
         Join({15, 16, 26, 3, '-'}, RowCodes(50))},
        {"ControlCharacterOnlyThroughARun", {{0, W('\x03')}}, Join({15, 16, 26, 0, 3}, RowCodes(50))},
        {"ColourChangesOnlyTheFieldThatDiffers",
         {{0, W('a', 0x01)}, {1, W('b', 0x41)}},
         Join({15, 16, 1, 'a', 20, 'b'}, RowCodes(50))},
        {"BlinkThroughItsToggle", {{0, W('a', 0x8F)}}, Join({15, 16, 27, 'a'}, RowCodes(50))},
        {"ColourCarriesOverRowCodes",
         {{0, W('a', 0x07)}, {160, W('b', 0x07)}},
         Join(Join({15, 16, 7, 'a', 24, 24, 'b'}, RowCodes(48)), {})},
        {"ExactBlanksKeepTheirColour",
         {{0, W(' ', 0x08)}, {1, W('x', 0x0F)}},
         Join({15, 16, 8, ' ', 15, 'x'}, RowCodes(50))},
        {"GapsTakeTheCheapestColour",
         {{0, W('x', 0x08)}, {2, W('y', 0x08)}},
         Join({15, 16, 8, 'x', ' ', 'y'}, RowCodes(50))},
    };
    return cases;
}

class EncodeScreenTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeScreenTest, ShortestStream)
{
    Screen screen = Blank();
    for (const auto& [index, cell] : GetParam().Cells) {
        screen.Cells[static_cast<size_t>(index)] = cell;
    }
    // Comparing the bytes, not just the length, also pins down which of several equally short
    // streams is chosen.
    EXPECT_EQ(crunch::EncodeScreen(screen), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Crunch, EncodeScreenTest, testing::ValuesIn(EncodeCases()),
                         [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.Name; });

Screen RandomScreen(unsigned seed)
{
    // The standard fixes this generator's sequence, so a failing seed gives the same screen again.
    // Plain remainders are used because the library's distributions may differ between
    // implementations.
    std::mt19937 random(seed);
    Screen screen;
    for (Cell& cell : screen.Cells) {
        // About one cell in three stays unwritten, which gives the encoder gaps to fill.
        if (random() % 3 != 0) {
            const uint8_t palette[] = {0x01, 0x07, 0x0F, 0x8F, 0x1F, 0x08};
            // The set includes 0x03 and 0x18, which as plain bytes would be a colour code and the
            // row code, so they must go through runs. The braces evaluate left to right, so the
            // character is drawn before the colour.
            cell = Cell{static_cast<uint8_t>(random() % 4 == 0 ? ' ' : "ab\xC4\x03\x18 "[random() % 6]),
                        palette[random() % 6], true};
        }
    }
    return screen;
}

TEST(EncodeScreenTest, RandomScreensDecodeToWhatTheyShow)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Screen screen = RandomScreen(seed);
        const std::vector<uint8_t> stream = crunch::EncodeScreen(screen);
        // Shows is used and not ==, because the encoder may fill an unwritten gap with blanks, and
        // the decoded screen then has more written cells than the source.
        EXPECT_TRUE(crunch::Shows(crunch::DecodeStream(stream), screen)) << seed;
    }
}

class PictureStreamTest : public testing::Test {
protected:
    const Screen Art = crunch::ParseAnsi(test::FileContents(NORVIK_SOURCE_DIR "/advert/picture.ans"));
    // Declared after Art because it is computed from it.
    const std::vector<uint8_t> Stream = crunch::EncodeScreen(Art);
};

TEST_F(PictureStreamTest, ShowsTheArt)
{
    EXPECT_TRUE(crunch::Shows(crunch::DecodeStream(Stream), Art));
}

TEST_F(PictureStreamTest, MeetsThePicturesRules)
{
    ASSERT_GE(Stream.size(), 2u);
    EXPECT_EQ(Stream[0], 15);
    EXPECT_EQ(Stream[1], 16);
    EXPECT_LT(Stream.size(), 2386u);
    const auto codes = Codes(Stream);
    // Counts codes and not bytes: a run whose count or character is 24 does not count as a row
    // code.
    const auto count = [&](uint8_t code) {
        return std::count_if(codes.begin(), codes.end(), [&](const auto& c) { return c[0] == code; });
    };
    EXPECT_EQ(count(RowCode), 50);
    EXPECT_GT(count(25), 0);
    EXPECT_GT(count(26), 0);
    for (uint8_t forbidden : {27, 28, 29, 30, 31}) {
        EXPECT_EQ(count(forbidden), 0) << int(forbidden);
    }
    // Searches backwards for the last code that puts something on the screen. Codes below 25 set
    // colours or move to a row, and 27 toggles blink, so none of them writes.
    const auto lastWrite =
        std::find_if(codes.rbegin(), codes.rend(), [](const auto& c) { return c[0] >= 25 && c[0] != 27; });
    // With 50 row codes in all and three of them at the end, 47 come before the last write. It
    // therefore starts in row 48 or earlier, counting from one.
    EXPECT_EQ(lastWrite - codes.rbegin(), 3);
    EXPECT_TRUE(std::all_of(codes.rbegin(), lastWrite, [](const auto& c) { return c[0] == RowCode; }));
}

struct AnsiCase {
    std::string Name;
    std::string Art;
    std::vector<std::pair<int, Cell>> Cells;  // every written cell
};

const std::vector<AnsiCase>& AnsiCases()
{
    // Red is 1 in ANSI but 4 in the attribute, and blue is 4 against 1, so 31 with 44 gives 0x14.
    // Positions count from one: 3;5 is 2 * 80 + 4 = 164. In UpAndBackMoves the cursor stands in
    // column 4 after the 'a', so two back and two up lead to cell 1. In SavedCursorComesBack 'b'
    // lands on the 'a' and replaces it.
    static const std::vector<AnsiCase> cases = {
        {"DefaultIsLightGreyOnBlack", "a", {{0, W('a', 0x07)}}},
        {"ColourOrderIsAnsiNotVga", "\x1B[31;44ma", {{0, W('a', 0x14)}}},
        {"BoldBrightensAndResetClears", "\x1B[1;36ma\x1B[0mb", {{0, W('a', 0x0B)}, {1, W('b', 0x07)}}},
        {"BlinkSetsBitSeven", "\x1B[5;33ma\x1B[25mb", {{0, W('a', 0x86)}, {1, W('b', 0x06)}}},
        {"CursorForwardLeavesCellsUnwritten", "a\x1B[3Cb", {{0, W('a', 7)}, {4, W('b', 7)}}},
        {"CursorPositionCountsFromOne", "\x1B[3;5Hx\x1B[Hy", {{164, W('x', 7)}, {0, W('y', 7)}}},
        {"LineEndsStartTheNextRow", "a\r\nb\nc", {{0, W('a', 7)}, {80, W('b', 7)}, {160, W('c', 7)}}},
        {"WritingPastColumn80Wraps", "\x1B[1;80Hxy", {{79, W('x', 7)}, {80, W('y', 7)}}},
        {"SavedCursorComesBack", "\x1B[2;2H\x1B[sa\x1B[5;5H\x1B[ub", {{81, W('b', 7)}}},
        {"UpAndBackMoves", "\x1B[3;3Ha\x1B[2A\x1B[2Db", {{162, W('a', 7)}, {1, W('b', 7)}}},
        {"SauceAfterTheEndMarkIsSkipped",
         "a\x1A"
         "SAUCE00b",
         {{0, W('a', 7)}}},
        {"WritesBelowTheScreenAreDropped", "\x1B[50;80Hxy", {{3999, W('x', 7)}}},
        {"UnknownSequencesChangeNothing", "\x1B[2J\x1B[?7ha\x1B[K", {{0, W('a', 7)}}},
    };
    return cases;
}

class ParseAnsiTest : public testing::TestWithParam<AnsiCase> {};

TEST_P(ParseAnsiTest, Cells)
{
    Screen expected = Blank();
    for (const auto& [index, cell] : GetParam().Cells) {
        expected.Cells[static_cast<size_t>(index)] = cell;
    }
    // Whole screens are compared, so a write to a cell that the case does not list fails too.
    EXPECT_EQ(crunch::ParseAnsi(GetParam().Art), expected);
}

INSTANTIATE_TEST_SUITE_P(Crunch, ParseAnsiTest, testing::ValuesIn(AnsiCases()),
                         [](const testing::TestParamInfo<AnsiCase>& info) { return info.param.Name; });

TEST(WriteAnsiTest, ReadsBackAsTheSameScreen)
{
    for (unsigned seed = 1; seed <= 5; ++seed) {
        Screen screen = RandomScreen(seed);
        for (Cell& cell : screen.Cells) {
            // The two control characters that RandomScreen can draw are swapped for a printable
            // one; the test below deals with control characters.
            if (cell.Character == 0x18 || cell.Character == 0x03) {
                cell.Character = '#';
            }
        }
        EXPECT_EQ(crunch::ParseAnsi(crunch::WriteAnsi(screen)), screen) << seed;
    }
}

TEST(WriteAnsiTest, ControlCharactersBecomeBlanks)
{
    Screen screen = Blank();
    for (int i = 0; i < 4; ++i) {
        // Written as they are, these would act on the reader as line ends, the end mark and the
        // start of a sequence.
        screen.Cells[static_cast<size_t>(i)] = W("\n\r\x1A\x1B"[i]);
    }
    const Screen back = crunch::ParseAnsi(crunch::WriteAnsi(screen));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.Cells[static_cast<size_t>(i)], W(' ')) << i;
    }
}

struct UntrustedCase {
    std::string Name;
    std::vector<uint8_t> Stream;
    int WrittenCells;
};

std::vector<uint8_t> Repeat(std::vector<uint8_t> piece, int times)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

const std::vector<UntrustedCase>& UntrustedCases()
{
    // Twenty runs of 256 make 5120 cells, of which 4000 fit. After 49 row codes the position is
    // 3920, so 80 cells are left. The cut run lacks its character and writes nothing. The last
    // stream has 80000 bytes, more than 16 bits can count, and fills one cell in each of the 50
    // rows.
    static const std::vector<UntrustedCase> cases = {
        {"RunsPastTheLastCellAreClipped", Repeat({26, 255, 'x'}, 20), 4000},
        {"RowsBelowTheScreenAreDropped", Join(RowCodes(50), {'x', 26, 255, 'y'}), 0},
        {"LastRowRunsOffTheEnd", Join(RowCodes(49), {26, 255, 'x'}), 80},
        {"CutRunAtTheEnd", {'x', 26, 9}, 1},
        {"LongerThanALengthCanSay", Repeat({'x', 24}, 40000), 50},
    };
    return cases;
}

class DecodeStreamTest : public testing::TestWithParam<UntrustedCase> {};

TEST_P(DecodeStreamTest, StaysOnTheScreen)
{
    const Screen screen = crunch::DecodeStream(GetParam().Stream);
    EXPECT_EQ(std::count_if(screen.Cells.begin(), screen.Cells.end(), [](const Cell& c) { return c.Written; }),
              GetParam().WrittenCells);
}

INSTANTIATE_TEST_SUITE_P(Crunch, DecodeStreamTest, testing::ValuesIn(UntrustedCases()),
                         [](const testing::TestParamInfo<UntrustedCase>& info) { return info.param.Name; });

}  // namespace
