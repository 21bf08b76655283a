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
// False at the end of the entry's data or on a read error.
bool NextByte(ArchiveInput& input, uint8_t& byte);

struct LowFirstBits {
    ArchiveInput* Input;
    uint32_t Held;
    uint8_t Count;
};
// `count` <= 16 bits, the first one lowest; false when the data ends.
bool TakeBits(LowFirstBits& bits, uint8_t count, uint16_t& value);
bool NextBit(LowFirstBits& bits, uint16_t& bit);
// Drops the bits left of the current byte (deflate's stored blocks).
void DropToByte(LowFirstBits& bits);

// ARJ's decoder reads ahead of what it uses, so past the data's end it sees
// zero bits; using more than a few of them means the data is cut short.
struct HighFirstBits {
    ArchiveInput* Input;
    uint32_t Held;
    uint8_t Count;
    uint8_t PastEnd;
};
// `count` <= 16 bits, the first one highest.
bool TakeBits(HighFirstBits& bits, uint8_t count, uint16_t& value);
bool NextBit(HighFirstBits& bits, uint16_t& bit);
// Once the file is whole: arj refuses an entry whose data goes on past what
// its decoder has read by then, the bytes used and two bytes of look-ahead.
bool ArjReadAllData(const ArchiveInput& input);
