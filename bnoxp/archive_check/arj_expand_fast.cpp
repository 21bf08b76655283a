// ARJ method 4 ("fastest"): no Huffman codes. A length code of 0 bits
// upwards, each one bit before it doubling the range, is 0 for a literal
// (eight bits follow) or a match length less 2; a distance code works the
// same way from 9 bits up.
#include "bnoxp/archive_check/archive_input.h"
#include "bnoxp/archive_check/data_check.h"
#include "bnoxp/archive_check/source_match.h"

namespace {

constexpr uint16_t Threshold = 3;

// Up to `steps` one bits, each adding 2^width and widening the value by a bit.
bool ReadRangedValue(ArjReader& bits, uint8_t width, uint8_t steps, uint16_t& value)
{
    uint16_t plus = 0;
    for (uint8_t step = 0; step < steps; ++step) {
        uint16_t bit = 0;
        if (!NextBit(bits, bit)) {
            return false;
        }
        if (bit == 0) {
            break;
        }
        plus = static_cast<uint16_t>(plus + (1u << width));
        ++width;
    }
    uint16_t low = 0;
    if (!TakeBits(bits, width, low)) {
        return false;
    }
    value = static_cast<uint16_t>(low + plus);
    return true;
}

}  // namespace

DataCheck ExpandArjFastInto(ArchiveInput& input, SourceMatch& match)
{
    ArjReader bits = ArjBits(input);
    while (match.Produced < match.Size) {
        uint16_t length = 0;
        if (!ReadRangedValue(bits, 0, 7, length)) {
            return DataCheck::Damaged;
        }
        if (length == 0) {
            uint16_t byte = 0;
            if (!TakeBits(bits, 8, byte)) {
                return DataCheck::Damaged;
            }
            if (!PutByte(match, static_cast<uint8_t>(byte))) {
                return DataCheck::Differs;
            }
            continue;
        }
        uint16_t distance = 0;
        if (!ReadRangedValue(bits, 9, 4, distance)) {
            return DataCheck::Damaged;
        }
        if (!CopyBack(match, distance + 1u, static_cast<uint16_t>(length - 1 + Threshold))) {
            return FailureOf(match);
        }
    }
    return ArjReadAllData(bits) ? DataCheck::Same : DataCheck::Damaged;
}
