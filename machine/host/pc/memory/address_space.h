#pragma once
// The 1 MiB real-mode address space:
//   00000h-9FFFFh  RAM (interrupt vectors at 0000h, BIOS data at 0400h)
//   A0000h-BFFFFh  video memory, decoded by the VGA (see vga_memory.h)
//   C0000h-C7FFFh  video BIOS ROM: the 8x8 font at C000:0100h, the 8x16 at C000:1700h,
//                  its 9-dot alternates at C000:2700h
//   F0000h-FFFFFh  system BIOS ROM: the interrupt handler stubs
// Anything else reads FFh; writes outside RAM vanish.
#include <array>
#include <cstdint>

#include "machine/host/pc/vga/vga_memory.h"
#include "machine/pc.h"

namespace host {

inline constexpr uint32_t RamBytes = 0xA0000;
inline constexpr uint32_t VideoRomBase = 0xC0000;
inline constexpr uint16_t VideoRomSegment = 0xC000;
inline constexpr uint16_t Font8x8Offset = 0x0100;
inline constexpr uint16_t Font8x16Offset = 0x1700;
inline constexpr uint16_t Font9x16AlternatesOffset = Font8x16Offset + 256 * 16;
inline constexpr uint32_t BiosRomBase = 0xF0000;
inline constexpr uint16_t BiosRomSegment = 0xF000;

constexpr uint32_t LinearAddress(FarPointer address)
{
    return ((static_cast<uint32_t>(address.Segment) << 4) + address.Offset) & 0xFFFFF;
}

constexpr bool IsVideoMemory(uint32_t linear)
{
    return linear - 0xA0000u < 0x20000u;
}

class AddressSpace {
public:
    explicit AddressSpace(VgaMemory& video);

    uint8_t Read(uint32_t linear) const
    {
        if (linear < RamBytes) {
            return Ram[linear];
        }
        return ReadAbove640K(linear);
    }
    void Write(uint32_t linear, uint8_t value)
    {
        if (linear < RamBytes) {
            Ram[linear] = value;
        } else if (IsVideoMemory(linear)) {
            Video.Write(linear, value);
        }
    }

    // A word that does not wrap at the end of the address space.
    uint16_t ReadWord(uint32_t linear) const
    {
        if (linear + 1 < RamBytes) {
            return RamWord(linear);
        }
        return static_cast<uint16_t>(Read(linear) | (Read(linear + 1) << 8));
    }
    void WriteWord(uint32_t linear, uint16_t value)
    {
        if (linear + 1 < RamBytes) {
            SetRamWord(linear, value);
        } else if (IsVideoMemory(linear) && IsVideoMemory(linear + 1)) {
            Video.WriteWord(linear, value);
        } else {
            Write(linear, static_cast<uint8_t>(value));
            Write(linear + 1, static_cast<uint8_t>(value >> 8));
        }
    }

    // RAM as the BIOS and DOS reach their own tables in it, without bus costs.
    uint8_t* RamAt(uint32_t linear) { return Ram.data() + linear; }
    uint16_t RamWord(uint32_t linear) const { return static_cast<uint16_t>(Ram[linear] | (Ram[linear + 1] << 8)); }
    void SetRamWord(uint32_t linear, uint16_t value)
    {
        Ram[linear] = static_cast<uint8_t>(value);
        Ram[linear + 1] = static_cast<uint8_t>(value >> 8);
    }
    void SetBiosRomByte(uint16_t offset, uint8_t value) { BiosRom[offset] = value; }

private:
    uint8_t ReadAbove640K(uint32_t linear) const;

    VgaMemory& Video;
    std::array<uint8_t, RamBytes> Ram{};
    std::array<uint8_t, 0x8000> VideoRom{};
    std::array<uint8_t, 0x10000> BiosRom{};
};

}  // namespace host
