#pragma once
// Canonical Huffman codes as deflate and ARJ both build them from code
// lengths: shorter codes first, within a length in symbol order. A table
// gives the symbol of the next few bits at once; a code longer than the
// table is found a length at a time, which needs no lookup beyond the
// symbols themselves.
#include <cstdint>

#include "bnoxp/archive_check/archive_input.h"

inline constexpr uint8_t LongestCode = 16;

// What the decoders need of a code, whatever its number of symbols.
struct CodeView {
    uint16_t* Count;   // codes of each length
    uint16_t* Symbol;  // in code order
    int16_t Only;      // ARJ: a code of one symbol and no bits, else -1
    uint16_t* Table;   // nullptr, or TableEntry by the next TableBits bits
    uint8_t TableBits;
};

template <uint16_t Symbols>
struct HuffmanCode {
    static constexpr uint16_t SymbolCount = Symbols;
    static constexpr bool LowFirst = false;  // no table to lay out
    uint16_t Count[LongestCode + 1];
    uint16_t Symbol[Symbols];
    int16_t Only_;
    int16_t& Only() { return Only_; }
    CodeView View() { return {Count, Symbol, Only_, nullptr, 0}; }
};

// A code with a table of its codes up to `TableBits` long, indexed by the
// next `TableBits` bits of the data as the bit reader shows them (the first
// bit lowest for deflate, highest for ARJ).
template <uint16_t Symbols, uint8_t TableBits, bool LowFirstBits>
struct TableCode {
    static constexpr uint16_t SymbolCount = Symbols;
    static constexpr bool LowFirst = LowFirstBits;
    HuffmanCode<Symbols> Code;
    uint16_t Table[1u << TableBits];  // 0 where the code is longer or none
    int16_t& Only() { return Code.Only_; }
    CodeView View() { return {Code.Count, Code.Symbol, Code.Only_, Table, TableBits}; }
};

constexpr uint16_t TableEntry(uint16_t symbol, uint8_t length)
{
    return static_cast<uint16_t>(symbol | length << 12);
}

// From the first `n` symbols' code lengths (0, and every symbol from `n` on:
// unused); false for lengths over 16 or more codes of a length than it has
// room for.
bool BuildCodeInto(uint16_t* count, uint16_t* symbol, const uint8_t* lengths, uint16_t n);
// Then the table, when the code has one (`table` not nullptr).
bool BuildCodeInto(const CodeView& code, uint16_t symbols, const uint8_t* lengths, uint16_t n, bool lowFirst);

template <typename Code>
bool BuildCode(Code& code, const uint8_t* lengths, uint16_t n)
{
    code.Only() = -1;
    return BuildCodeInto(code.View(), Code::SymbolCount, lengths, n, Code::LowFirst);
}

template <typename Code>
void BuildOnlySymbol(Code& code, uint16_t symbol)
{
    code.Only() = static_cast<int16_t>(symbol);
}

// The symbol whose code starts the 16 bits `next` (first bit lowest, or
// highest), and the code's length; -1 when they start no code.
int16_t WalkCode(const uint16_t* count, const uint16_t* symbol, uint16_t next, bool lowFirst, uint8_t& length);

// The symbol whose code starts `next`, by the table where it holds the code.
inline int16_t NextSymbol(const CodeView& code, uint16_t next, bool lowFirst, uint8_t& length)
{
    uint16_t entry = 0;
    if (code.Table != nullptr) {
        uint16_t index = lowFirst ? next & ((1u << code.TableBits) - 1) : next >> (LongestCode - code.TableBits);
        entry = code.Table[index];
    }
    if (entry == 0) {
        return WalkCode(code.Count, code.Symbol, next, lowFirst, length);
    }
    length = static_cast<uint8_t>(entry >> 12);
    return static_cast<int16_t>(entry & 0x0FFF);
}

// False when the data ends or the bits are no code.
template <BitOrder Order>
inline bool DecodeSymbol(BitReader<Order>& bits, const CodeView& code, uint16_t& symbol)
{
    if (code.Only >= 0) {
        symbol = static_cast<uint16_t>(code.Only);
        return true;
    }
    uint8_t length = 0;
    int16_t found = -1;
    if (NeedBits(bits, LongestCode)) {
        found = NextSymbol(code, PeekBits(bits, LongestCode), bits.LowFirst, length);
    }
    if (found < 0) {
        return false;
    }
    symbol = static_cast<uint16_t>(found);
    DropBits(bits, length);
    return WithinData(bits);
}

template <BitOrder Order, typename Code>
inline bool DecodeSymbol(BitReader<Order>& bits, Code& code, uint16_t& symbol)
{
    return DecodeSymbol(bits, code.View(), symbol);
}
