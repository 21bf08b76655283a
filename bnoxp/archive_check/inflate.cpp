// Deflate (RFC 1951): stored, fixed-code and dynamic-code blocks.
#include "bnoxp/archive_check/archive_input.h"
#include "bnoxp/archive_check/data_check.h"
#include "bnoxp/archive_check/decoder_tables.h"
#include "bnoxp/archive_check/huffman_code.h"
#include "bnoxp/archive_check/source_match.h"

namespace {

// The fixed code gives lengths to all 288 symbols, though 286 and 287 stand for no match length;
// CodedSymbols rejects them when they turn up.
constexpr uint16_t LiteralSymbols = 288;
constexpr uint16_t DistanceSymbols = 30;
constexpr uint16_t LengthCodeSymbols = 19;
constexpr uint16_t EndOfBlock = 256;
constexpr uint16_t FirstLength = 257;

// A match length is the base plus the value of the extra bits: symbol 266 has index 9, base 13 and
// one extra bit, so it means 13 or 14.
constexpr uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances work the same way: code 5 has base 7 and one extra bit, so it means 7 or 8.
constexpr uint16_t DistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                       33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the code-length code's lengths.
constexpr uint8_t LengthCodeOrder[LengthCodeSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// Both lists of lengths, one after the other.
uint8_t* LengthOf(DeflateTables& codes)
{
    // The lengths borrow the literal code's table as scratch space, which the assertion below
    // proves large enough. Building the literal code overwrites them, so the distance code has to
    // be built first.
    return LengthsIn(codes.Literals);
}
static_assert(sizeof(DeflateTables::Literals.Table) >= LiteralSymbols + DistanceSymbols);

DataCheck StoredBlock(DeflateReader& bits, SourceMatch& match)
{
    // A stored block's length field starts on a byte boundary, so the bits left over from the
    // block header's byte are skipped.
    DropToByte(bits);
    uint16_t length = 0;
    uint16_t check = 0;
    // The second word must be the complement of the first, as 0xFFFA is for a length of 5. A
    // length of 0 is valid and produces nothing.
    if (!TakeBits(bits, 16, length) || !TakeBits(bits, 16, check) || length != static_cast<uint16_t>(~check)) {
        return DataCheck::Damaged;
    }
    // Whole bytes the bit reader holds come first, then the data's own.
    for (; length > 0 && DataBitsHeld(bits) >= 8; --length) {
        uint16_t byte = 0;
        // The result needs no test, since the loop condition has made sure that eight data bits
        // are held.
        TakeBits(bits, 8, byte);
        if (!PutByte(match, static_cast<uint8_t>(byte))) {
            return DataCheck::Differs;
        }
    }
    const uint8_t* bytes = nullptr;
    while (length > 0) {
        // One call may give fewer bytes than asked for, hence the loop; none at all while `length`
        // is still above 0 means the block is cut short.
        uint16_t count = TakeInputBytes(*bits.Input, length, bytes);
        if (count == 0) {
            return DataCheck::Damaged;
        }
        if (!PutBytes(match, bytes, count)) {
            return DataCheck::Differs;
        }
        length = static_cast<uint16_t>(length - count);
    }
    return DataCheck::Same;
}

// Covers `from` up to but not including `to`, so neighbouring ranges share their boundary number.
void FillLengths(DeflateTables& codes, uint16_t from, uint16_t to, uint8_t length)
{
    for (uint16_t s = from; s < to; ++s) {
        LengthOf(codes)[s] = length;
    }
}

// The fixed code: literals 0-143 in 8 bits, 144-255 in 9, 256-279 in 7,
// 280-287 in 8; distances in 5.
bool FixedCodes(DeflateTables& codes)
{
    FillLengths(codes, 0, 144, 8);
    FillLengths(codes, 144, 256, 9);
    FillLengths(codes, 256, 280, 7);
    FillLengths(codes, 280, LiteralSymbols, 8);
    // Only 30 of the 32 five-bit patterns get a symbol. BuildCode accepts such an incomplete code,
    // and the two spare patterns fail when decoded.
    FillLengths(codes, LiteralSymbols, LiteralSymbols + DistanceSymbols, 5);
    return BuildCode(codes.Distances, LengthOf(codes) + LiteralSymbols, DistanceSymbols) &&
           BuildCode(codes.Literals, LengthOf(codes), LiteralSymbols);
}

// Code lengths 16 (repeat the last), 17 and 18 (runs of zeros) spread over
// both lists as one sequence.
bool ReadCodeLengths(DeflateReader& bits, DeflateTables& codes, uint16_t total)
{
    uint8_t* lengthOf = LengthOf(codes);
    // `i` runs through literal and distance lengths without a break, so a repeat may start in one
    // list and end in the other.
    uint16_t i = 0;
    while (i < total) {
        uint16_t symbol = 0;
        if (!DecodeSymbol(bits, codes.Lengths, symbol)) {
            return false;
        }
        if (symbol < 16) {
            lengthOf[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint16_t repeat = 0;
        uint8_t value = 0;
        bool ok = true;
        if (symbol == 16) {
            // A repeat needs a length before it, so symbol 16 in first place is an error. Its two
            // bits give 3 to 6 copies; symbol 17 gives 3 to 10 zeros and symbol 18 gives 11 to
            // 138.
            ok = i > 0 && TakeBits(bits, 2, repeat);
            value = i > 0 ? lengthOf[i - 1] : 0;
            repeat = static_cast<uint16_t>(repeat + 3);
        } else if (symbol == 17) {
            ok = TakeBits(bits, 3, repeat);
            repeat = static_cast<uint16_t>(repeat + 3);
        } else {
            ok = TakeBits(bits, 7, repeat);
            repeat = static_cast<uint16_t>(repeat + 11);
        }
        // A run must end within the lists, or the loop below would write past `total`: with 258
        // lengths and `i` at 250, even the shortest run of symbol 18, 11 zeros, is refused.
        if (!ok || repeat > total - i) {
            return false;
        }
        while (repeat-- > 0) {
            lengthOf[i++] = value;
        }
    }
    return true;
}

bool DynamicCodes(DeflateReader& bits, DeflateTables& codes)
{
    uint16_t literals = 0;
    uint16_t distances = 0;
    uint16_t lengthCodes = 0;
    if (!TakeBits(bits, 5, literals) || !TakeBits(bits, 5, distances) || !TakeBits(bits, 4, lengthCodes)) {
        return false;
    }
    // The counts are stored less their minimum. Five bits could give 288 literals and 32
    // distances, so both are checked against their limits before they size anything.
    literals = static_cast<uint16_t>(literals + 257);
    distances = static_cast<uint16_t>(distances + 1);
    lengthCodes = static_cast<uint16_t>(lengthCodes + 4);
    if (literals > 286 || distances > DistanceSymbols) {
        return false;
    }
    // Zeroed because the block may list as few as 4 of the 19 lengths; those not listed must count
    // as unused.
    uint8_t lengthCodeLengths[LengthCodeSymbols] = {};
    for (uint16_t i = 0; i < lengthCodes; ++i) {
        uint16_t length = 0;
        if (!TakeBits(bits, 3, length)) {
            return false;
        }
        lengthCodeLengths[LengthCodeOrder[i]] = static_cast<uint8_t>(length);
    }
    // The order matters: the length code must exist before it can decode the two lists, and the
    // distance code is built before the literal table overwrites them. The distance lengths start
    // right after the `literals` entries sent, not at LiteralSymbols. A block without a code for
    // EndOfBlock could not end, so it is refused.
    return BuildCode(codes.Lengths, lengthCodeLengths, LengthCodeSymbols) &&
           ReadCodeLengths(bits, codes, static_cast<uint16_t>(literals + distances)) &&
           LengthOf(codes)[EndOfBlock] != 0 && BuildCode(codes.Distances, LengthOf(codes) + literals, distances) &&
           BuildCode(codes.Literals, LengthOf(codes), literals);
}

// Each literal is compared as soon as it is decoded, and each length and distance pair goes to
// CopyBack, until EndOfBlock ends the block with Same.
[[gnu::always_inline]] inline DataCheck CodedSymbols(DeflateReader& bits, DeflateTables& codes, SourceMatch& match)
{
    for (;;) {
        uint16_t symbol = 0;
        if (!DecodeSymbol(bits, codes.Literals, symbol)) {
            return DataCheck::Damaged;
        }
        if (symbol < EndOfBlock) {
            if (!PutByte(match, static_cast<uint8_t>(symbol))) {
                return DataCheck::Differs;
            }
            continue;
        }
        if (symbol == EndOfBlock) {
            return DataCheck::Same;
        }
        // The symbol is at least 257 here, so this cannot wrap. The tests below run in the order
        // the bits are stored, and each index is checked before it is used on a table.
        uint16_t lengthCode = static_cast<uint16_t>(symbol - FirstLength);
        uint16_t lengthExtra = 0;
        uint16_t distanceCode = 0;
        uint16_t distanceExtra = 0;
        if (lengthCode >= 29 || !TakeBits(bits, LengthExtra[lengthCode], lengthExtra) ||
            !DecodeSymbol(bits, codes.Distances, distanceCode) || distanceCode >= DistanceSymbols ||
            !TakeBits(bits, DistanceExtra[distanceCode], distanceExtra)) {
            return DataCheck::Damaged;
        }
        // The largest distance is 24577 + 8191 = 32768, exactly WindowBytes; the longest match is
        // 258 bytes.
        uint32_t distance = static_cast<uint32_t>(DistanceBase[distanceCode]) + distanceExtra;
        if (!CopyBack(match, distance, static_cast<uint16_t>(LengthBase[lengthCode] + lengthExtra))) {
            // CopyBack also fails for a distance that reaches before the start, but leaves Differs
            // unset, so that case is reported as Damaged and a mismatch as Differs.
            return FailureOf(match);
        }
    }
}

// The reader a local of its own while the block's symbols are decoded, so
// that it stays in registers across the match's calls.
DataCheck CodedBlock(DeflateReader& reader, DeflateTables& codes, SourceMatch& match)
{
    DeflateReader bits = reader;
    DataCheck block = CodedSymbols(bits, codes, match);
    // Hands the position back, so that the next block's header is read from where this block
    // ended.
    reader = bits;
    return block;
}

}  // namespace

DataCheck InflateInto(ArchiveInput& input, SourceMatch& match, DeflateTables& codes)
{
    // One reader serves all blocks, since a block can begin in the middle of a byte.
    DeflateReader bits = DeflateBits(input);
    uint16_t last = 0;
    do {
        uint16_t type = 0;
        if (!TakeBits(bits, 1, last) || !TakeBits(bits, 2, type)) {
            return DataCheck::Damaged;
        }
        // Type 3 matches no branch below and keeps this value.
        DataCheck block = DataCheck::Damaged;
        if (type == 0) {
            block = StoredBlock(bits, match);
        } else if (type == 1) {
            block = FixedCodes(codes) ? CodedBlock(bits, codes, match) : DataCheck::Damaged;
        } else if (type == 2) {
            block = DynamicCodes(bits, codes) ? CodedBlock(bits, codes, match) : DataCheck::Damaged;
        }
        if (block != DataCheck::Same) {
            return block;
        }
    } while (last == 0);
    // Same says only that what was decoded agrees with the source; DecodeAgainstSource still
    // checks that the whole source was produced and that the CRC-32 fits.
    return DataCheck::Same;
}
