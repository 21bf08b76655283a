/*
 * Builds the video ROM image once, at construction, and answers the reads that fall outside RAM.
 */
#include "machine/host/pc/memory/address_space.h"

#include <algorithm>

#include "machine/host/pc/memory/rom_font.h"

namespace host {

AddressSpace::AddressSpace(VgaMemory& video) : Video(video)
{
    // The option ROM signature and size (32 KiB in 512-byte blocks), then the fonts.
    VideoRom[0] = 0x55;
    VideoRom[1] = 0xAA;
    VideoRom[2] = 0x40;
    std::copy(std::begin(RomFont8x8), std::end(RomFont8x8), VideoRom.begin() + Font8x8Offset);
    std::copy(std::begin(RomFont8x16), std::end(RomFont8x16), VideoRom.begin() + Font8x16Offset);
    std::copy_n(RomFont9x16Alternates, RomFont9x16AlternatesBytes, VideoRom.begin() + Font9x16AlternatesOffset);
}

uint8_t AddressSpace::ReadAbove640K(uint32_t linear) const
{
    if (IsVideoMemory(linear)) {
        return Video.Read(linear);
    }
    // The ROM ends at C7FFFh: for C8000h the difference is 8000h, the array's size, so the read
    // falls through to FFh.
    if (linear - VideoRomBase < VideoRom.size()) {
        return VideoRom[linear - VideoRomBase];
    }
    // No upper check here: the address must be below 100000h, as LinearAddress ensures by masking.
    if (linear >= BiosRomBase) {
        return BiosRom[linear - BiosRomBase];
    }
    return 0xFF;
}

}  // namespace host
