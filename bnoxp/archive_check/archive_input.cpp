#include "bnoxp/archive_check/archive_input.h"

#include "bnoxp/archive_check/file_reading.h"

namespace {

constexpr uint8_t ArjLookAheadBytes = 2;
// A reader that keeps looking at bits beyond these stops.
constexpr uint8_t MostZeroBytes = 8;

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

bool RefillInput(ArchiveInput& input)
{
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
    return true;
}

uint16_t TakeInputBytes(ArchiveInput& input, uint16_t most, const uint8_t*& bytes)
{
    if (input.Index == input.Length && !RefillInput(input)) {
        return 0;
    }
    uint16_t left = static_cast<uint16_t>(input.Length - input.Index);
    uint16_t count = left < most ? left : most;
    bytes = input.Bytes + input.Index;
    input.Index = static_cast<uint16_t>(input.Index + count);
    return count;
}

// Deflate's reader up to 32 bits; ARJ's up to 24, so that PeekBits shifts by
// less than 32 even for no bits.
template <BitOrder Order>
BitReader<Order> Filled(BitReader<Order> bits)
{
    constexpr uint8_t most = BitReader<Order>::LowFirst ? 24 : 16;
    while (bits.Count <= most) {
        uint8_t byte = 0;
        if (!NextByte(*bits.Input, byte)) {
            if (bits.Input->Failed || bits.PastEnd == MostZeroBytes) {
                return bits;
            }
            ++bits.PastEnd;
        }
        bits.Held = bits.LowFirst ? bits.Held | static_cast<uint32_t>(byte) << bits.Count : (bits.Held << 8) | byte;
        bits.Count = static_cast<uint8_t>(bits.Count + 8);
    }
    return bits;
}
template DeflateReader Filled(DeflateReader bits);
template ArjReader Filled(ArjReader bits);

bool ArjReadAllData(const ArjReader& bits)
{
    const ArchiveInput& input = *bits.Input;
    // Whole bytes of the data taken in ahead of need count as not yet read.
    uint32_t left = (input.End - input.Next) + (input.Length - input.Index) + DataBitsHeld(bits) / 8;
    return left <= ArjLookAheadBytes;
}
