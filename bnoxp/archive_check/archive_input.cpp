#include "bnoxp/archive_check/archive_input.h"

#include "bnoxp/archive_check/file_reading.h"

namespace {

// ARJ's own decoder keeps 16 bits ahead; one byte more is slack.
constexpr uint8_t MostBytesPastEnd = 3;
constexpr uint8_t ArjLookAheadBytes = 2;

}  // namespace

void StartInput(ArchiveInput& input, uint16_t handle, uint32_t start, uint32_t packedSize)
{
    input.Handle = handle;
    input.Next = start;
    input.End = start + packedSize;
    input.Index = 0;
    input.Length = 0;
    input.Failed = false;
}

bool NextByte(ArchiveInput& input, uint8_t& byte)
{
    if (input.Index == input.Length) {
        if (input.Failed || input.Next == input.End) {
            return false;
        }
        uint32_t left = input.End - input.Next;
        input.Length = left < InputBlock ? static_cast<uint16_t>(left) : InputBlock;
        input.Index = 0;
        if (!ReadAt(input.Handle, input.Next, input.Bytes, input.Length)) {
            input.Failed = true;
            input.Length = 0;
            return false;
        }
        input.Next += input.Length;
    }
    byte = input.Bytes[input.Index++];
    return true;
}

bool TakeBits(LowFirstBits& bits, uint8_t count, uint16_t& value)
{
    while (bits.Count < count) {
        uint8_t byte = 0;
        if (!NextByte(*bits.Input, byte)) {
            return false;
        }
        bits.Held |= static_cast<uint32_t>(byte) << bits.Count;
        bits.Count = static_cast<uint8_t>(bits.Count + 8);
    }
    value = static_cast<uint16_t>(bits.Held & ((1u << count) - 1));
    bits.Held >>= count;
    bits.Count = static_cast<uint8_t>(bits.Count - count);
    return true;
}

bool NextBit(LowFirstBits& bits, uint16_t& bit)
{
    return TakeBits(bits, 1, bit);
}

void DropToByte(LowFirstBits& bits)
{
    uint8_t odd = bits.Count & 7;
    bits.Held >>= odd;
    bits.Count = static_cast<uint8_t>(bits.Count - odd);
}

bool TakeBits(HighFirstBits& bits, uint8_t count, uint16_t& value)
{
    while (bits.Count < count) {
        uint8_t byte = 0;
        if (!NextByte(*bits.Input, byte)) {
            if (bits.Input->Failed || ++bits.PastEnd > MostBytesPastEnd) {
                return false;
            }
            byte = 0;
        }
        bits.Held = (bits.Held << 8) | byte;
        bits.Count = static_cast<uint8_t>(bits.Count + 8);
    }
    bits.Count = static_cast<uint8_t>(bits.Count - count);
    value = static_cast<uint16_t>((bits.Held >> bits.Count) & ((1u << count) - 1));
    return true;
}

bool NextBit(HighFirstBits& bits, uint16_t& bit)
{
    return TakeBits(bits, 1, bit);
}

bool ArjReadAllData(const ArchiveInput& input)
{
    uint32_t left = (input.End - input.Next) + (input.Length - input.Index);
    return left <= ArjLookAheadBytes;
}
