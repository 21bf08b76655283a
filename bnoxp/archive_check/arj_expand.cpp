// ARJ methods 1 to 3: one decoder for all three (they differ only in how hard
// the packer searched). The data is a series of blocks, each a 16-bit count
// of codes and three Huffman codes: one for the lengths of the other two, one
// for literals and match lengths (510 symbols), one for distances (17).
#include "bnoxp/archive_check/archive_input.h"
#include "bnoxp/archive_check/data_check.h"
#include "bnoxp/archive_check/decoder_tables.h"
#include "bnoxp/archive_check/huffman_code.h"
#include "bnoxp/archive_check/source_match.h"

namespace {

constexpr uint16_t Threshold = 3;  // the shortest match
constexpr uint16_t CharacterSymbols = 510;
constexpr uint8_t CharacterCountBits = 9;
constexpr uint8_t LengthCountBits = 5;
constexpr uint8_t DistanceCountBits = 5;
// After the third length of the length code, two bits give a run of zeros.
constexpr uint16_t ZerosAfter = 3;
constexpr uint16_t NoZeroRun = 0xFFFF;

static_assert(sizeof(ArjTables::Characters.Table) >= CharacterSymbols);

// Three bits give 0 to 6; 7 is followed by a one bit for each length more.
bool ReadShortLength(ArjReader& bits, uint8_t& length)
{
    uint16_t value = 0;
    if (!TakeBits(bits, 3, value)) {
        return false;
    }
    for (uint16_t more = value == 7; more == 1;) {
        if (!NextBit(bits, more)) {
            return false;
        }
        value = static_cast<uint16_t>(value + more);
        if (value > LongestCode) {
            return false;
        }
    }
    length = static_cast<uint8_t>(value);
    return true;
}

// How many code lengths follow. A count of 0 is followed by the one symbol
// of a code that takes no bits; that code is built here.
template <typename Code>
bool ReadLengthCount(ArjReader& bits, Code& code, uint8_t countBits, uint16_t& count)
{
    constexpr uint16_t Symbols = Code::SymbolCount;
    if (!TakeBits(bits, countBits, count)) {
        return false;
    }
    if (count > 0) {
        return count <= Symbols;
    }
    uint16_t only = 0;
    if (!TakeBits(bits, countBits, only) || only >= Symbols) {
        return false;
    }
    BuildOnlySymbol(code, only);
    return true;
}

// A code read as plain lengths: the length code, and the distance code.
template <typename Code>
bool ReadPlainCode(ArjReader& bits, Code& code, uint8_t* lengthOf, uint8_t countBits, uint16_t zerosAfter)
{
    constexpr uint16_t Symbols = Code::SymbolCount;
    uint16_t count = 0;
    if (!ReadLengthCount(bits, code, countBits, count)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    uint16_t i = 0;
    while (i < count) {
        if (!ReadShortLength(bits, lengthOf[i++])) {
            return false;
        }
        if (i == zerosAfter) {
            uint16_t zeros = 0;
            if (!TakeBits(bits, 2, zeros) || zeros > Symbols - i) {
                return false;
            }
            while (zeros-- > 0) {
                lengthOf[i++] = 0;
            }
        }
    }
    return BuildCode(code, lengthOf, i);
}

// The character code's lengths, coded by the length code: 0 is one zero,
// 1 and 2 are runs of zeros, n above 2 is the length n - 2.
bool ReadCharacterCode(ArjReader& bits, ArjTables& codes)
{
    uint8_t* lengthOf = LengthsIn(codes.Characters);
    uint16_t count = 0;
    if (!ReadLengthCount(bits, codes.Characters, CharacterCountBits, count)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    uint16_t i = 0;
    while (i < count) {
        uint16_t symbol = 0;
        if (!DecodeSymbol(bits, codes.Lengths, symbol)) {
            return false;
        }
        if (symbol > 2) {
            lengthOf[i++] = static_cast<uint8_t>(symbol - 2);
            continue;
        }
        uint16_t zeros = 1;
        if (symbol == 1 && TakeBits(bits, 4, zeros)) {
            zeros = static_cast<uint16_t>(zeros + 3);
        } else if (symbol == 2 && TakeBits(bits, CharacterCountBits, zeros)) {
            zeros = static_cast<uint16_t>(zeros + 20);
        } else if (symbol != 0) {
            return false;
        }
        if (zeros > CharacterSymbols - i) {
            return false;
        }
        while (zeros-- > 0) {
            lengthOf[i++] = 0;
        }
    }
    return BuildCode(codes.Characters, lengthOf, i);
}

bool ReadBlockCodes(ArjReader& bits, ArjTables& codes)
{
    // The length code's lengths go where the character code's go next.
    return ReadPlainCode(bits, codes.Lengths, LengthsIn(codes.Characters), LengthCountBits, ZerosAfter) &&
           ReadCharacterCode(bits, codes) &&
           ReadPlainCode(bits, codes.Distances, LengthsIn(codes.Distances), DistanceCountBits, NoZeroRun);
}

// Distance symbol 0 is distance 1; symbol n is 2^(n-1) plus n - 1 more bits, plus 1.
bool ReadDistance(ArjReader& bits, ArjTables& codes, uint32_t& distance)
{
    uint16_t symbol = 0;
    if (!DecodeSymbol(bits, codes.Distances, symbol)) {
        return false;
    }
    uint16_t extra = 0;
    if (symbol > 0) {
        uint8_t width = static_cast<uint8_t>(symbol - 1);
        if (!TakeBits(bits, width, extra)) {
            return false;
        }
        distance = (1u << width) + extra + 1u;
        return true;
    }
    distance = 1;
    return true;
}

}  // namespace

DataCheck ExpandArjInto(ArchiveInput& input, SourceMatch& match, ArjTables& codes)
{
    ArjReader bits = ArjBits(input);
    uint16_t codesLeft = 0;
    while (match.Produced < match.Size) {
        if (codesLeft == 0 && (!TakeBits(bits, 16, codesLeft) || !ReadBlockCodes(bits, codes))) {
            return DataCheck::Damaged;
        }
        --codesLeft;
        uint16_t symbol = 0;
        if (!DecodeSymbol(bits, codes.Characters, symbol)) {
            return DataCheck::Damaged;
        }
        if (symbol < 256) {
            if (!PutByte(match, static_cast<uint8_t>(symbol))) {
                return DataCheck::Differs;
            }
            continue;
        }
        uint32_t distance = 0;
        if (!ReadDistance(bits, codes, distance)) {
            return DataCheck::Damaged;
        }
        if (!CopyBack(match, distance, static_cast<uint16_t>(symbol - 256 + Threshold))) {
            return FailureOf(match);
        }
    }
    return ArjReadAllData(bits) ? DataCheck::Same : DataCheck::Damaged;
}
