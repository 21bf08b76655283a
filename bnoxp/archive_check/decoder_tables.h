#pragma once
// The code tables of the decoders. Only one entry is decoded at a time, so
// the deflate and the ARJ tables share one block of memory. The codes of every symbol get a lookup table of their
// most frequent, shortest codes; the codes of code lengths, read only at a
// block's start, do not. Eight bits for deflate's literals, as for ARJ's
// characters: a ninth made no difference to the check's speed and would
// make the deflate tables the larger of the two.
#include <cstdint>

#include "bnoxp/archive_check/huffman_code.h"

struct DeflateTables {
    TableCode<288, 8, true> Literals;
    TableCode<30, 7, true> Distances;
    HuffmanCode<19> Lengths;
};

struct ArjTables {
    TableCode<510, 8, false> Characters;  // 256 literals, match lengths 3 to 256
    HuffmanCode<19> Lengths;
    TableCode<17, 6, false> Distances;
};

union DecoderTables {
    DeflateTables Deflate;
    ArjTables Arj;
};

// Code lengths are read into the lookup table of the code built from them
// (deflate's literal and distance lengths, one sequence, into the literal
// code's, whose code is built last): building the code uses them up before
// its table overwrites them.
template <uint16_t Symbols, uint8_t TableBits, bool LowFirst>
uint8_t* LengthsIn(TableCode<Symbols, TableBits, LowFirst>& code)
{
    return reinterpret_cast<uint8_t*>(code.Table);
}
