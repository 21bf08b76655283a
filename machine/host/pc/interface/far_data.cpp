// The program's far data segment on the emulated PC: just below the DOS
// memory arena, above the vectors and the BIOS data, 64000 bytes of room.
#include "machine/far_data.h"

#include "machine/host/pc/memory/memory_arena.h"

namespace {
constexpr uint16_t FarDataStartSegment = 0x0060;
static_assert(host::ArenaStartSegment - FarDataStartSegment >= 64000 / 16);
}  // namespace

uint16_t FarDataSegment()
{
    return FarDataStartSegment;
}
