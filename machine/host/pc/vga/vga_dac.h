#pragma once
// DAC (colour look-up table).
//   3C6h R/W  pel mask
//   3C7h W    read index: the entry the next reads of 3C9h return
//   3C7h R    DAC state: 00h after a write index was set, 03h after a read index
//   3C8h R/W  write index: the entry the next writes of 3C9h change
//   3C9h R/W  data: red, green, blue (6 bits each) in turn; after the third
//             the index moves to the next entry
// Writes collect in a latch: the entry takes the colour only when its blue is
// written, however long after red and green that is.
#include <array>
#include <cstdint>

#include "machine/host/pc/vga/vga_state.h"

namespace host {

class VgaDac {
public:
    explicit VgaDac(VgaState& vga) : Vga(vga) {}

    uint8_t ReadMask() const { return Vga.DacMask; }
    void WriteMask(uint8_t value) { Vga.DacMask = value; }
    uint8_t ReadState() const { return LastIndexWasRead ? 0x03 : 0x00; }
    void WriteReadIndex(uint8_t value)
    {
        ReadIndex = value;
        ReadComponent = 0;
        LastIndexWasRead = true;
    }
    uint8_t ReadWriteIndex() const { return WriteIndex; }
    void WriteWriteIndex(uint8_t value)
    {
        WriteIndex = value;
        WriteComponent = 0;
        LastIndexWasRead = false;
    }
    void WriteData(uint8_t value)
    {
        Latch[WriteComponent++] = value & 0x3F;
        if (WriteComponent == 3) {
            Vga.Dac[WriteIndex++] = DacColour{Latch[0], Latch[1], Latch[2]};
            WriteComponent = 0;
        }
    }
    uint8_t ReadData()
    {
        const DacColour& colour = Vga.Dac[ReadIndex];
        uint8_t value = ReadComponent == 0 ? colour.Red : (ReadComponent == 1 ? colour.Green : colour.Blue);
        if (++ReadComponent == 3) {
            ++ReadIndex;
            ReadComponent = 0;
        }
        return value;
    }

private:
    VgaState& Vga;
    std::array<uint8_t, 3> Latch{};
    uint8_t WriteIndex = 0;
    uint8_t WriteComponent = 0;
    uint8_t ReadIndex = 0;
    uint8_t ReadComponent = 0;
    bool LastIndexWasRead = false;
};

}  // namespace host
