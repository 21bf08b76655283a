#pragma once
// Canonical Huffman codes as deflate and ARJ both build them from code
// lengths: shorter codes first, within a length in symbol order. Decoded a
// bit at a time, which needs no lookup table beyond the symbols themselves.
#include <cstdint>

inline constexpr uint8_t LongestCode = 16;

template <uint16_t Symbols>
struct HuffmanCode {
    uint16_t Count[LongestCode + 1];  // codes of each length
    uint16_t Symbol[Symbols];         // in code order
    int16_t Only;                     // ARJ: a code of one symbol and no bits, else -1
};

// From the first `n` symbols' code lengths (0, and every symbol from `n` on:
// unused); false for lengths over 16 or more codes of a length than it has
// room for.
bool BuildCodeInto(uint16_t* count, uint16_t* symbol, const uint8_t* lengths, uint16_t n);

template <uint16_t Symbols>
bool BuildCode(HuffmanCode<Symbols>& code, const uint8_t* lengths, uint16_t n)
{
    code.Only = -1;
    return n <= Symbols && BuildCodeInto(code.Count, code.Symbol, lengths, n);
}

template <uint16_t Symbols>
void BuildOnlySymbol(HuffmanCode<Symbols>& code, uint16_t symbol)
{
    code.Only = static_cast<int16_t>(symbol);
}

// `Bits` is one of the bit readers of archive_input.h; false when the data
// ends or the bits are no code.
template <typename Bits, uint16_t Symbols>
bool DecodeSymbol(Bits& bits, const HuffmanCode<Symbols>& code, uint16_t& symbol)
{
    if (code.Only >= 0) {
        symbol = static_cast<uint16_t>(code.Only);
        return true;
    }
    uint16_t value = 0;  // the code so far, first bit highest
    uint16_t first = 0;  // the first code of the current length
    uint16_t index = 0;  // its place in Symbol
    for (uint8_t length = 1; length <= LongestCode; ++length) {
        uint16_t bit = 0;
        if (!NextBit(bits, bit)) {
            return false;
        }
        value = static_cast<uint16_t>(value | bit);
        uint16_t count = code.Count[length];
        if (value - first < count) {
            symbol = code.Symbol[index + (value - first)];
            return true;
        }
        index = static_cast<uint16_t>(index + count);
        first = static_cast<uint16_t>((first + count) << 1);
        value = static_cast<uint16_t>(value << 1);
    }
    return false;
}
