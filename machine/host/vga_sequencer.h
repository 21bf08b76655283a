#pragma once
// Sequencer.
//   3C4h R/W  index (bits 0-2)
//   3C5h R/W  data: 00h reset, 01h clocking mode (bit 0: 8-dot characters),
//             02h map mask (planes 0-3 written), 03h character map select,
//             04h memory mode (bit 2 clear: odd/even writes, bit 3: chain-4)
// Map mask and memory mode steer the CPU window, so writes to them re-decode it.
#include <cstdint>

#include "machine/host/vga_memory.h"
#include "machine/host/vga_state.h"

namespace host {

class VgaSequencer {
public:
    VgaSequencer(VgaState& vga, VgaMemory& memory) : Vga(vga), Memory(memory) {}

    uint8_t ReadIndex() const { return Index; }
    void WriteIndex(uint8_t value) { Index = value & 0x07; }
    uint8_t ReadData() const { return Index < Vga.Sequencer.size() ? Vga.Sequencer[Index] : 0xFF; }
    void WriteData(uint8_t value)
    {
        if (Index < Vga.Sequencer.size()) {
            Vga.Sequencer[Index] = value;
            Memory.Decode();
        }
    }

private:
    VgaState& Vga;
    VgaMemory& Memory;
    uint8_t Index = 0;
};

}  // namespace host
