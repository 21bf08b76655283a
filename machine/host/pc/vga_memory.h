#pragma once
// The CPU's window onto video memory, A0000h-BFFFFh.
//
// Decoded by graphics controller 06h bits 2-3 (memory map: 0 A0000h 128 KiB,
// 1 A0000h 64 KiB, 2 B0000h 32 KiB, 3 B8000h 32 KiB), sequencer 02h (map mask,
// planes written), sequencer 04h (bit 2 clear: odd/even writes; bit 3: chain-4),
// graphics controller 04h (read map select) and 05h (bit 4: odd/even reads).
// Write mode 0 without set/reset, rotate or bit mask, which is all the video
// BIOS and the programs use. Addresses outside the window read FFh.
#include <cstdint>

#include "machine/host/pc/vga_state.h"

namespace host {

class VgaMemory {
public:
    explicit VgaMemory(VgaState& vga) : Vga(vga) { Decode(); }

    // Takes the registers that steer the window into account; called after each write to one.
    void Decode();

    uint8_t Read(uint32_t linear) const;
    void Write(uint32_t linear, uint8_t value);
    // Low byte at `linear`, high byte after it; one pass for a text cell.
    void WriteWord(uint32_t linear, uint16_t value);

private:
    enum class Layout : uint8_t { Planar, OddEven, Chain4 };

    VgaState& Vga;
    uint32_t WindowBase = 0;
    uint32_t WindowSize = 0;
    Layout WriteLayout = Layout::Planar;
    Layout ReadLayout = Layout::Planar;
    uint8_t MapMask = 0;
    uint8_t ReadMap = 0;
};

}  // namespace host
