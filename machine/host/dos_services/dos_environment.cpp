// The environment block of the running program: the host process environment
// copied into a DOS memory block as NAME=value strings, each ending in a zero
// byte, the block ending in one more. DOS limits a block to 32 KiB; entries
// that would pass that are left out.
#include <string>

#include "machine/dos.h"
#include "machine/pc.h"

extern char** environ;

namespace {

constexpr size_t LongestBlock = 32768;

std::string BlockOfEnvironment()
{
    std::string block;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        if (block.size() + text.size() + 2 <= LongestBlock) {
            block += text;
            block += '\0';
        }
    }
    block += '\0';
    return block;
}

struct EnvironmentBlock {
    std::string Bytes;
    uint16_t Segment = 0;
    bool Placed = false;
};

EnvironmentBlock Block;

// True while the emulated memory still holds the copy. The block is made once
// for each emulated PC: a fresh one (one per in-process test) starts with
// empty memory.
bool StillInPlace()
{
    if (!Block.Placed) {
        return false;
    }
    std::string now(Block.Bytes.size(), '\0');
    CopyFromFar(now.data(), FarPointer{Block.Segment, 0}, static_cast<uint16_t>(now.size()));
    return now == Block.Bytes;
}

void PlaceBlock()
{
    Block.Bytes = BlockOfEnvironment();
    auto paragraphs = static_cast<uint16_t>((Block.Bytes.size() + 15) / 16);
    uint16_t segment = 0;
    if (DosAllocate(paragraphs, segment) != DosError::None) {
        Block.Bytes.assign(1, '\0');  // no room: an empty environment
        if (DosAllocate(1, segment) != DosError::None) {
            return;
        }
    }
    Block.Segment = segment;
    CopyToFar(FarPointer{segment, 0}, Block.Bytes.data(), static_cast<uint16_t>(Block.Bytes.size()));
    Block.Placed = true;
}

}  // namespace

uint16_t DosEnvironmentSegment()
{
    if (!StillInPlace()) {
        PlaceBlock();
    }
    return Block.Segment;
}
