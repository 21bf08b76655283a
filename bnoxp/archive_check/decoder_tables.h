#pragma once
// The code tables of the decoders. Only one entry is decoded at a time, so
// the deflate and the ARJ tables share one program-wide block of memory (not
// the 8 KiB stack).
#include <cstdint>

#include "bnoxp/archive_check/huffman_code.h"

struct DeflateTables {
    HuffmanCode<288> Literals;
    HuffmanCode<30> Distances;
    HuffmanCode<19> Lengths;
    uint8_t LengthOf[288 + 30];
};

struct ArjTables {
    HuffmanCode<510> Characters;  // 256 literals, match lengths 3 to 256
    HuffmanCode<19> Lengths;
    HuffmanCode<17> Distances;
    uint8_t LengthOf[510];
};

union DecoderTables {
    DeflateTables Deflate;
    ArjTables Arj;
};

extern DecoderTables Tables;
