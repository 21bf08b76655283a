#pragma once
// An entry's packed data, read a block at a time from the archive and never
// beyond the entry's end, with the two bit orders of the formats: deflate
// takes bits from the low end of each byte, ARJ from the high end.
#include <cstdint>

inline constexpr uint16_t InputBlock = 256;

struct ArchiveInput {
    uint16_t Handle;
    uint32_t Next;  // archive offset of the next block
    uint32_t End;   // just after the entry's packed data
    uint16_t Index;
    uint16_t Length;
    bool Failed;  // a read error: the data cannot be trusted
    uint8_t Bytes[InputBlock];
};

void StartInput(ArchiveInput& input, uint16_t handle, uint32_t start, uint32_t packedSize);
// Reads the next block once the last is used up; false at the end of the
// entry's data or on a read error.
bool RefillInput(ArchiveInput& input);

// False at the end of the entry's data or on a read error.
inline bool NextByte(ArchiveInput& input, uint8_t& byte)
{
    if (input.Index == input.Length && !RefillInput(input)) {
        return false;
    }
    byte = input.Bytes[input.Index++];
    return true;
}

// Up to `most` of the next bytes as they lie in the block, passed over:
// their count, 0 at the end or on a read error.
uint16_t TakeInputBytes(ArchiveInput& input, uint16_t most, const uint8_t*& bytes);

// A bit reader in one of the formats' two bit orders: deflate takes bits
// from the low end of each byte, ARJ from the high end. It holds up to 32
// bits (deflate) or 24 (ARJ), taken in whole bytes of the data and past the
// data's end zero bytes, PastEnd of them, so that the next 16 bits can always
// be looked at. How many of those zero bits may be used is the format's rule:
// none for deflate, whose data ends where its decoder stops; for ARJ, whose
// decoder reads ahead of what it uses, three bytes, more meaning the data is
// cut short. NeedBits fills a reader to at least `count` (<= 16) bits, false
// only on a read error; PeekBits shows the next `count` bits, DropBits passes
// them; WithinData tells whether the bits passed keep to the rule.
// The order, and with it the rule, is the reader's type, so that the
// decoders' inner loops do not ask for them at each bit.
enum class BitOrder : uint8_t { LowFirst, HighFirst };

template <BitOrder Order>
struct BitReader {
    static constexpr bool LowFirst = Order == BitOrder::LowFirst;
    static constexpr uint8_t ZeroBitsUsable = LowFirst ? 0 : 24;
    ArchiveInput* Input;
    uint32_t Held;
    uint8_t Count;
    uint8_t PastEnd;
};
using DeflateReader = BitReader<BitOrder::LowFirst>;
using ArjReader = BitReader<BitOrder::HighFirst>;

inline DeflateReader DeflateBits(ArchiveInput& input)
{
    return {&input, 0, 0, 0};
}
inline ArjReader ArjBits(ArchiveInput& input)
{
    return {&input, 0, 0, 0};
}

// The reader filled, passed and given back by value: a decoder's reader
// whose address no call sees can stay in registers.
template <BitOrder Order>
BitReader<Order> Filled(BitReader<Order> bits);

template <BitOrder Order>
inline bool NeedBits(BitReader<Order>& bits, uint8_t count)
{
    if (bits.Count < count) {
        bits = Filled(bits);
    }
    return bits.Count >= count;
}
template <BitOrder Order>
inline uint16_t PeekBits(const BitReader<Order>& bits, uint8_t count)
{
    uint32_t next = bits.LowFirst ? bits.Held : bits.Held >> (bits.Count - count);
    return static_cast<uint16_t>(next & ((1u << count) - 1));
}
template <BitOrder Order>
inline void DropBits(BitReader<Order>& bits, uint8_t count)
{
    if (bits.LowFirst) {
        bits.Held >>= count;
    }
    bits.Count = static_cast<uint8_t>(bits.Count - count);
}
// The bits held that are the data's own, not zeros past its end.
template <BitOrder Order>
inline uint8_t DataBitsHeld(const BitReader<Order>& bits)
{
    return bits.Count > 8 * bits.PastEnd ? static_cast<uint8_t>(bits.Count - 8 * bits.PastEnd) : 0;
}
template <BitOrder Order>
inline bool WithinData(const BitReader<Order>& bits)
{
    return bits.Count + bits.ZeroBitsUsable >= 8 * bits.PastEnd;
}

// `count` <= 16 bits; false when they are not all there.
template <BitOrder Order>
inline bool TakeBits(BitReader<Order>& bits, uint8_t count, uint16_t& value)
{
    if (!NeedBits(bits, count)) {
        return false;
    }
    value = PeekBits(bits, count);
    DropBits(bits, count);
    return WithinData(bits);
}
template <BitOrder Order>
inline bool NextBit(BitReader<Order>& bits, uint16_t& bit)
{
    return TakeBits(bits, 1, bit);
}
// Drops the bits left of the current byte (deflate's stored blocks).
inline void DropToByte(DeflateReader& bits)
{
    DropBits(bits, bits.Count & 7);
}

// Once the file is whole: arj refuses an entry whose data goes on past what
// its decoder has read by then, the bytes used and two bytes of look-ahead.
bool ArjReadAllData(const ArjReader& bits);
