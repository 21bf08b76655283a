#pragma once
// Graphics controller.
//   3CEh R/W  index (bits 0-3)
//   3CFh R/W  data: 00h set/reset, 01h enable set/reset, 02h colour compare,
//             03h data rotate, 04h read map select (bits 0-1), 05h graphics mode
//             (bit 4: odd/even reads, bit 6: 256-colour shift), 06h miscellaneous
//             (bit 0: graphics, bit 1: chain odd/even, bits 2-3: memory map),
//             07h colour don't care, 08h bit mask
// Read map, mode and miscellaneous steer the CPU window, so writes re-decode it.
#include <cstdint>

#include "machine/host/vga_memory.h"
#include "machine/host/vga_state.h"

namespace host {

class VgaGraphicsController {
public:
    VgaGraphicsController(VgaState& vga, VgaMemory& memory) : Vga(vga), Memory(memory) {}

    uint8_t ReadIndex() const { return Index; }
    void WriteIndex(uint8_t value) { Index = value & 0x0F; }
    uint8_t ReadData() const { return Index < Vga.Graphics.size() ? Vga.Graphics[Index] : 0xFF; }
    void WriteData(uint8_t value)
    {
        if (Index < Vga.Graphics.size()) {
            Vga.Graphics[Index] = value;
            Memory.Decode();
        }
    }

private:
    VgaState& Vga;
    VgaMemory& Memory;
    uint8_t Index = 0;
};

}  // namespace host
