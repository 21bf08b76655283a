#pragma once
// DOS memory blocks (INT 21h AH=48h/49h) in conventional memory, above a
// fixed area for DOS and the program. Each block is preceded by a 16-byte
// arena header in RAM, as DOS keeps them:
//   +0 'M' (another header follows) or 'Z' (the last), +1 owner (0: free),
//   +3 size in paragraphs, not counting the header
#include <cstdint>

#include "machine/host/pc/memory/address_space.h"

namespace host {

// Where the arena starts: the first 64 KiB hold the vectors, the BIOS data, DOS and the program.
inline constexpr uint16_t ArenaStartSegment = 0x1000;

class MemoryArena {
public:
    // The arena runs up to `endSegment` (PC_MEMORY KiB x 64).
    MemoryArena(AddressSpace& addresses, uint16_t endSegment);

    // Both return DOS error codes; Allocate gives the block's first segment.
    uint8_t Allocate(uint16_t paragraphs, uint16_t& segment);
    uint8_t Free(uint16_t segment);

private:
    struct Header {
        uint16_t Segment;  // of the header itself
        bool Last;
        bool Used;
        uint16_t Size;
    };
    Header Read(uint16_t segment) const;
    // The header after `block`; false after the last one, or where a program
    // overwrote a header so that the chain would leave the arena.
    bool Next(const Header& block, uint16_t& at) const;
    void Write(const Header& header);
    void MergeFreeNeighbours();

    AddressSpace& Addresses;
    uint16_t EndSegment;
    bool Empty;  // too little memory for even a header
};

}  // namespace host
