/*
 * Hands out and takes back DOS memory blocks, first fit, by walking a chain of headers kept in
 * emulated RAM rather than in the object. A walk starts at ArenaStartSegment, decodes a header
 * with Read and moves on with Next, which stops at the last block or the arena's end. Allocate
 * splits a block that is too large, and Free joins free neighbours again at once.
 */
#include "machine/host/pc/memory/memory_arena.h"

#include "machine/dos.h"

namespace host {
namespace {
constexpr uint16_t ProgramOwner = 0x0800;  // the PSP segment the program would have
}

MemoryArena::MemoryArena(AddressSpace& addresses, uint16_t endSegment)
    : Addresses(addresses), EndSegment(endSegment), Empty(endSegment <= ArenaStartSegment)
{
    if (!Empty) {
        Write({ArenaStartSegment, true, false, static_cast<uint16_t>(endSegment - ArenaStartSegment - 1)});
    }
}

MemoryArena::Header MemoryArena::Read(uint16_t segment) const
{
    uint32_t at = static_cast<uint32_t>(segment) << 4;
    return {segment, Addresses.RamAt(at)[0] == 'Z', Addresses.RamWord(at + 1) != 0, Addresses.RamWord(at + 3)};
}

bool MemoryArena::Next(const Header& block, uint16_t& at) const
{
    // Summed in 32 bits: a damaged header at 9000h with size FFFFh gives 19000h, which ends the
    // walk, where 16 bits would wrap to 9000h and loop forever.
    uint32_t next = static_cast<uint32_t>(block.Segment) + 1 + block.Size;
    if (block.Last || next >= EndSegment) {
        return false;
    }
    at = static_cast<uint16_t>(next);
    return true;
}

void MemoryArena::Write(const Header& header)
{
    uint32_t at = static_cast<uint32_t>(header.Segment) << 4;
    Addresses.RamAt(at)[0] = header.Last ? 'Z' : 'M';
    Addresses.SetRamWord(at + 1, header.Used ? ProgramOwner : 0);
    Addresses.SetRamWord(at + 3, header.Size);
}

uint8_t MemoryArena::Allocate(uint16_t paragraphs, uint16_t& segment)
{
    for (uint16_t at = ArenaStartSegment; !Empty;) {
        Header block = Read(at);
        bool insideArena = static_cast<uint32_t>(at) + 1 + block.Size <= EndSegment;
        if (!block.Used && block.Size >= paragraphs && insideArena) {
            // A free block of 100 paragraphs at 1000h, asked for 16, leaves a free header at 1011h
            // with size 83, as that header takes one paragraph itself. The rest inherits the Last
            // mark.
            if (block.Size > paragraphs) {
                auto rest = static_cast<uint16_t>(at + 1 + paragraphs);
                Write({rest, block.Last, false, static_cast<uint16_t>(block.Size - paragraphs - 1)});
                block.Last = false;
                block.Size = paragraphs;
            }
            block.Used = true;
            Write(block);
            segment = static_cast<uint16_t>(at + 1);
            return DosError::None;
        }
        if (!Next(block, at)) {
            break;
        }
    }
    return DosError::InsufficientMemory;
}

uint8_t MemoryArena::Free(uint16_t segment)
{
    for (uint16_t at = ArenaStartSegment; !Empty;) {
        Header block = Read(at);
        if (at + 1 == segment && block.Used) {
            block.Used = false;
            Write(block);
            MergeFreeNeighbours();
            return DosError::None;
        }
        // Headers lie at rising segments, so past `segment` none can match.
        if (at + 1 > segment || !Next(block, at)) {
            break;
        }
    }
    return DosError::InvalidBlock;
}

void MemoryArena::MergeFreeNeighbours()
{
    for (uint16_t at = ArenaStartSegment;;) {
        Header block = Read(at);
        uint16_t nextAt = 0;
        if (!Next(block, nextAt)) {
            return;
        }
        Header next = Read(nextAt);
        // After a merge the walk stays at the same header, so a run of free blocks folds into one.
        // Sizes 5 and 10 give 16, counting the header between them.
        if (!block.Used && !next.Used) {
            Write({at, next.Last, false, static_cast<uint16_t>(block.Size + 1 + next.Size)});
        } else {
            at = nextAt;
        }
    }
}

}  // namespace host
