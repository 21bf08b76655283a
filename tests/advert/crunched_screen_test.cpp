// The crunched-screen format as the program's decoder reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "advert/crunched_screen.h"

namespace {

// Feeds short hand-made streams to DecodeCrunchedScreen and checks the writes that come out. The
// decoder hands each cell to a sink through Put, and RecordingSink keeps those calls as a list of
// Write values. The lists are compared whole, so the order of the writes and a cell written twice
// count as well as the contents.
struct Write {
    uint32_t Cell;
    uint8_t Character;
    uint8_t Attribute;
    bool operator==(const Write&) const = default;
};

struct RecordingSink {
    std::vector<Write> Writes;
    void Put(uint32_t cell, uint8_t character, uint8_t attribute) { Writes.push_back({cell, character, attribute}); }
};

// The count here is the real number of cells, one more than the operand in the stream.
std::vector<Write> Run(uint32_t first, uint16_t count, uint8_t character, uint8_t attribute)
{
    std::vector<Write> writes;
    for (uint16_t i = 0; i < count; ++i) {
        writes.push_back({first + i, character, attribute});
    }
    return writes;
}

std::vector<Write> Then(std::vector<Write> writes, const std::vector<Write>& more)
{
    writes.insert(writes.end(), more.begin(), more.end());
    return writes;
}

struct DecodeCase {
    std::string Name;
    std::vector<uint8_t> Stream;
    int Length;  // -1: the whole stream
    std::vector<Write> Expected;
};

const std::vector<DecodeCase>& Cases()
{
    // Attributes build up code by code: 27 gives 0x80, 18 makes it 0xA0, 5 makes it 0xA5. A run of
    // 90 cells passes the row's end, yet code 24 still goes to cell 80, so that cell is written a
    // second time. In the last case 24 is the count of a blank run, giving 25 blanks and no new
    // row. A run that lacks an operand writes nothing.
    static const std::vector<DecodeCase> cases = {
        {"LengthZeroWritesNothing", {'A', 'B'}, 0, {}},
        {"CharactersBeforeAnyColourAreBlackOnBlack", {'A', 15, 'B'}, -1, {{0, 'A', 0x00}, {1, 'B', 0x0F}}},
        {"ForegroundKeepsBackgroundAndBlink", {27, 18, 5, 'x'}, -1, {{0, 'x', 0xA5}}},
        {"BackgroundKeepsForegroundAndBlink", {27, 9, 19, 'x'}, -1, {{0, 'x', 0xB9}}},
        {"ForegroundReplacesTheWholeNibble", {15, 1, 'x'}, -1, {{0, 'x', 0x01}}},
        {"LastBackgroundCode", {23, 'x'}, -1, {{0, 'x', 0x70}}},
        {"TwoBlinkCodesRestoreTheBit", {12, 27, 'a', 27, 'b'}, -1, {{0, 'a', 0x8C}, {1, 'b', 0x0C}}},
        {"BlankRunOfOneCell", {7, 25, 0, 'z'}, -1, {{0, ' ', 7}, {1, 'z', 7}}},
        {"CharacterRunOf256CellsRunsOverRowEnds", {26, 255, '#', 'e'}, -1, Then(Run(0, 256, '#', 0), {{256, 'e', 0}})},
        {"BlankRunOf256Cells", {14, 25, 255}, -1, Run(0, 256, ' ', 14)},
        {"RunOfCharacter24StartsNoRow", {26, 2, 24, 'z'}, -1, Then(Run(0, 3, 24, 0), {{3, 'z', 0}})},
        {"RunOfControlCharacterZero", {26, 0, 0}, -1, {{0, 0, 0}}},
        {"RowCodeAfterALongRowCountsFromTheRowStart",
         {26, 89, '-', 24, 'n'},
         -1,
         Then(Run(0, 90, '-', 0), {{80, 'n', 0}})},
        {"RowCodesAdd80CellsEach", {'a', 24, 24, 'b'}, -1, {{0, 'a', 0}, {160, 'b', 0}}},
        {"Codes28To31DoNothing", {28, 'a', 29, 30, 31, 'b'}, -1, {{0, 'a', 0}, {1, 'b', 0}}},
        {"TrailingRowCodesWriteNothing", {'a', 24, 24, 24}, -1, {{0, 'a', 0}}},
        {"BlankRunCutShortAtTheEnd", {'a', 25}, -1, {{0, 'a', 0}}},
        {"CharacterRunWithoutItsCharacter", {'a', 26, 5}, -1, {{0, 'a', 0}}},
        {"CharacterRunAsTheLastByte", {'a', 26}, -1, {{0, 'a', 0}}},
        {"OperandsBeyondTheLengthAreNotRead", {'a', 26, 3, 'q'}, 3, {{0, 'a', 0}}},
        {"NothingBeyondTheLengthIsRead", {'a', 'b', 'c'}, 2, {{0, 'a', 0}, {1, 'b', 0}}},
        {"OperandBytesAreNotCodes", {25, 24, 'x'}, -1, Then(Run(0, 25, ' ', 0), {{25, 'x', 0}})},
    };
    return cases;
}

class DecodeCrunchedScreenTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCrunchedScreenTest, WritesExactlyTheseCells)
{
    const DecodeCase& c = GetParam();
    RecordingSink sink;
    // A negative Length takes the full size. A smaller one leaves bytes in the vector behind the
    // limit: with length 3, reading the 'q' would show up as four extra writes.
    const auto length = static_cast<uint16_t>(c.Length < 0 ? c.Stream.size() : static_cast<size_t>(c.Length));
    DecodeCrunchedScreen(c.Stream.data(), length, sink);
    EXPECT_EQ(sink.Writes, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Format, DecodeCrunchedScreenTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.Name; });

}  // namespace
