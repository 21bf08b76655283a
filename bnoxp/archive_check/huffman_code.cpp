/*
 * Turns a list of code lengths into a canonical code, kept as a count per length and the symbols
 * in code order, and finds symbols by walking those two arrays one bit at a time. The optional
 * lookup table is filled by running that same walk on every index, so counts and symbols must be
 * complete before it is built.
 */
#include "bnoxp/archive_check/huffman_code.h"

bool BuildCodeInto(uint16_t* count, uint16_t* symbol, const uint8_t* lengths, uint16_t n)
{
    for (uint8_t length = 0; length <= LongestCode; ++length) {
        count[length] = 0;
    }
    for (uint16_t s = 0; s < n; ++s) {
        if (lengths[s] > LongestCode) {
            return false;
        }
        ++count[lengths[s]];
    }
    // Codes left unused at each length: one at length 0, doubling per length.
    int32_t left = 1;
    for (uint8_t length = 1; length <= LongestCode; ++length) {
        left = left * 2 - count[length];
        // Negative means more codes than bit patterns: two codes of length 1 leave 0, and one more
        // of length 2 gives -1. An incomplete code passes; its unused patterns make WalkCode
        // return -1.
        if (left < 0) {
            return false;
        }
    }
    uint16_t offset[LongestCode + 1];
    offset[1] = 0;
    // Lengths {2, 1, 2} give offset[1] = 0 and offset[2] = 1, so `symbol` becomes 1, 0, 2.
    for (uint8_t length = 1; length < LongestCode; ++length) {
        offset[length + 1] = static_cast<uint16_t>(offset[length] + count[length]);
    }
    for (uint16_t s = 0; s < n; ++s) {
        if (lengths[s] != 0) {
            symbol[offset[lengths[s]]++] = s;
        }
    }
    return true;
}

int16_t WalkCode(const uint16_t* count, const uint16_t* symbol, uint16_t next, bool lowFirst, uint8_t& length)
{
    uint16_t value = 0;  // the code so far, first bit highest
    uint16_t first = 0;  // the first code of the current length
    uint16_t index = 0;  // its place in `symbol`
    for (length = 1; length <= LongestCode; ++length) {
        uint8_t shift = static_cast<uint8_t>(lowFirst ? length - 1 : LongestCode - length);
        value = static_cast<uint16_t>(value | ((next >> shift) & 1));
        // With those lengths, bits 1, 1 fail at length 1 (1 - 0 is not below 1); at length 2
        // `value` is 3, `first` 2 and `index` 1, giving symbol[2] = 2.
        if (value - first < count[length]) {
            return static_cast<int16_t>(symbol[index + (value - first)]);
        }
        index = static_cast<uint16_t>(index + count[length]);
        first = static_cast<uint16_t>((first + count[length]) << 1);
        value = static_cast<uint16_t>(value << 1);
    }
    return -1;
}

// Each index walked as the bits it stands for, followed by zeros.
void BuildTableInto(uint16_t* table, uint8_t tableBits, bool lowFirst, const uint16_t* count, const uint16_t* symbol)
{
    for (uint16_t i = 0; i < (1u << tableBits); ++i) {
        uint8_t length = 0;
        uint16_t next = lowFirst ? i : static_cast<uint16_t>(i << (LongestCode - tableBits));
        int16_t found = WalkCode(count, symbol, next, lowFirst, length);
        // Zero sends NextSymbol back to WalkCode; a filled entry is never zero because its length
        // is at least 1.
        table[i] = found >= 0 && length <= tableBits ? TableEntry(static_cast<uint16_t>(found), length) : 0;
    }
}

bool BuildCodeInto(const CodeView& code, uint16_t symbols, const uint8_t* lengths, uint16_t n, bool lowFirst)
{
    if (n > symbols || !BuildCodeInto(code.Count, code.Symbol, lengths, n)) {
        return false;
    }
    if (code.Table != nullptr) {
        BuildTableInto(code.Table, code.TableBits, lowFirst, code.Count, code.Symbol);
    }
    return true;
}
