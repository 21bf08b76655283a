#pragma once
// Graphics controller.
//   3CEh R/W  index (bits 0-3)
//   3CFh R/W  data: 00h set/reset, 01h enable set/reset, 02h colour compare,
//             03h data rotate, 04h read map select (bits 0-1), 05h graphics mode
//             (bit 4: odd/even reads, bit 6: 256-colour shift), 06h miscellaneous
//             (bit 0: graphics, bit 1: chain odd/even, bits 2-3: memory map),
//             07h colour don't care, 08h bit mask
// The indexes are named in machine/vga.h (GraphicsRegister), where programs find them.
#include "machine/host/pc/vga/vga_state.h"
#include "machine/host/pc/vga/vga_window_registers.h"

namespace host {

class VgaGraphicsController : public VgaWindowRegisters<9> {
public:
    VgaGraphicsController(VgaState& vga, VgaMemory& memory) : VgaWindowRegisters(vga.Graphics, 0x0F, memory) {}
};

}  // namespace host
