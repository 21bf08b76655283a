#pragma once
// Canonical Huffman codes as deflate and ARJ both build them from code
// lengths: shorter codes first, within a length in symbol order. A table
// gives the symbol of the next few bits at once; a code longer than the
// table is found a length at a time, which needs no lookup beyond the
// symbols themselves.
#include <cstdint>

inline constexpr uint8_t LongestCode = 16;

// What the decoders need of a code, whatever its number of symbols.
struct CodeView {
    const uint16_t* Count;   // codes of each length
    const uint16_t* Symbol;  // in code order
    int16_t Only;            // ARJ: a code of one symbol and no bits, else -1
    const uint16_t* Table;   // nullptr, or TableEntry by the next TableBits bits
    uint8_t TableBits;
};

template <uint16_t Symbols>
struct HuffmanCode {
    static constexpr uint16_t SymbolCount = Symbols;
    uint16_t Count[LongestCode + 1];
    uint16_t Symbol[Symbols];
    int16_t Only;
    CodeView View() const { return {Count, Symbol, Only, nullptr, 0}; }
};

// A code with a table of its codes up to `TableBits` long, indexed by the
// next `TableBits` bits of the data as the bit reader shows them (the first
// bit lowest for deflate, highest for ARJ).
template <uint16_t Symbols, uint8_t TableBits, bool LowFirst>
struct TableCode {
    static constexpr uint16_t SymbolCount = Symbols;
    HuffmanCode<Symbols> Code;
    uint16_t Table[1u << TableBits];  // 0 where the code is longer or none
    CodeView View() const { return {Code.Count, Code.Symbol, Code.Only, Table, TableBits}; }
};

constexpr uint16_t TableEntry(uint16_t symbol, uint8_t length)
{
    return static_cast<uint16_t>(symbol | length << 12);
}

// From the first `n` symbols' code lengths (0, and every symbol from `n` on:
// unused); false for lengths over 16 or more codes of a length than it has
// room for.
bool BuildCodeInto(uint16_t* count, uint16_t* symbol, const uint8_t* lengths, uint16_t n);
void BuildTableInto(uint16_t* table, uint8_t tableBits, bool lowFirst, const uint16_t* count, const uint16_t* symbol);

template <uint16_t Symbols>
bool BuildCode(HuffmanCode<Symbols>& code, const uint8_t* lengths, uint16_t n)
{
    code.Only = -1;
    return n <= Symbols && BuildCodeInto(code.Count, code.Symbol, lengths, n);
}

template <uint16_t Symbols, uint8_t TableBits, bool LowFirst>
bool BuildCode(TableCode<Symbols, TableBits, LowFirst>& code, const uint8_t* lengths, uint16_t n)
{
    if (!BuildCode(code.Code, lengths, n)) {
        return false;
    }
    BuildTableInto(code.Table, TableBits, LowFirst, code.Code.Count, code.Code.Symbol);
    return true;
}

template <uint16_t Symbols>
void BuildOnlySymbol(HuffmanCode<Symbols>& code, uint16_t symbol)
{
    code.Only = static_cast<int16_t>(symbol);
}

template <uint16_t Symbols, uint8_t TableBits, bool LowFirst>
void BuildOnlySymbol(TableCode<Symbols, TableBits, LowFirst>& code, uint16_t symbol)
{
    BuildOnlySymbol(code.Code, symbol);
}

// The symbol whose code starts the 16 bits `next` (first bit lowest, or
// highest), and the code's length; -1 when they start no code.
int16_t WalkCode(const uint16_t* count, const uint16_t* symbol, uint16_t next, bool lowFirst, uint8_t& length);

// `Bits` is one of the bit readers of archive_input.h; false when the data
// ends or the bits are no code.
template <typename Bits>
inline bool DecodeSymbol(Bits& bits, const CodeView& code, uint16_t& symbol)
{
    if (code.Only >= 0) {
        symbol = static_cast<uint16_t>(code.Only);
        return true;
    }
    if (!NeedBits(bits, LongestCode)) {
        return false;
    }
    uint16_t next = PeekBits(bits, LongestCode);
    uint16_t entry = 0;
    if (code.Table != nullptr) {
        uint16_t index = Bits::LowFirst ? next & ((1u << code.TableBits) - 1) : next >> (LongestCode - code.TableBits);
        entry = code.Table[index];
    }
    uint8_t length = static_cast<uint8_t>(entry >> 12);
    if (entry != 0) {
        symbol = entry & 0x0FFF;
    } else {
        int16_t found = WalkCode(code.Count, code.Symbol, next, Bits::LowFirst, length);
        if (found < 0) {
            return false;
        }
        symbol = static_cast<uint16_t>(found);
    }
    DropBits(bits, length);
    return WithinData(bits);
}

template <typename Bits, typename Code>
inline bool DecodeSymbol(Bits& bits, const Code& code, uint16_t& symbol)
{
    return DecodeSymbol(bits, code.View(), symbol);
}
