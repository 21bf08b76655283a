#pragma once
// Sequencer.
//   3C4h R/W  index (bits 0-2)
//   3C5h R/W  data: 00h reset, 01h clocking mode (bit 0: 8-dot characters),
//             02h map mask (planes 0-3 written), 03h character map select,
//             04h memory mode (bit 2 clear: odd/even writes, bit 3: chain-4)
// The indexes are named in machine/vga.h (SequencerRegister), where programs find them.
#include "machine/host/pc/vga/vga_state.h"
#include "machine/host/pc/vga/vga_window_registers.h"

namespace host {

// Clocking mode (sequencer 01h) bits.
namespace ClockingMode {
inline constexpr uint8_t EightDotCells = 0x01;  // else 9 dots a character
}  // namespace ClockingMode

// Dots a text cell is wide.
inline int CellWidthOf(const VgaState& vga)
{
    return (vga.Sequencer[SequencerRegister::ClockingMode] & ClockingMode::EightDotCells) ? 8 : 9;
}

class VgaSequencer : public VgaWindowRegisters<5> {
public:
    VgaSequencer(VgaState& vga, VgaMemory& memory) : VgaWindowRegisters(vga.Sequencer, 0x07, memory) {}
};

}  // namespace host
