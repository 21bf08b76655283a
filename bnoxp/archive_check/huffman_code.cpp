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
        if (left < 0) {
            return false;
        }
    }
    uint16_t offset[LongestCode + 1];
    offset[1] = 0;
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
