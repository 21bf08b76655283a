#pragma once
// An index/data register pair whose registers steer the CPU's window onto
// video memory (the sequencer's and the graphics controller's): each data
// write re-decodes the window. Indexes past the registers read FFh.
#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/host/pc/vga/vga_memory.h"

namespace host {

template <size_t Count>
class VgaWindowRegisters {
public:
    VgaWindowRegisters(std::array<uint8_t, Count>& registers, uint8_t indexMask, VgaMemory& memory)
        : Registers(registers), IndexMask(indexMask), Memory(memory)
    {
    }

    uint8_t ReadIndex() const { return Index; }
    void WriteIndex(uint8_t value) { Index = value & IndexMask; }
    uint8_t ReadData() const { return Index < Count ? Registers[Index] : 0xFF; }
    void WriteData(uint8_t value)
    {
        if (Index < Count) {
            Registers[Index] = value;
            Memory.Decode();
        }
    }

private:
    std::array<uint8_t, Count>& Registers;
    uint8_t IndexMask;
    VgaMemory& Memory;
    uint8_t Index = 0;
};

}  // namespace host
