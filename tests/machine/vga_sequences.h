#pragma once
// The port sequences programs use, for tests that drive the VGA as they do.
#include <cstdint>

#include "machine/pc.h"
#include "machine/vga.h"

namespace test {

inline void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    Out8(VgaPort::DacWriteIndex, index);
    Out8(VgaPort::DacData, red);
    Out8(VgaPort::DacData, green);
    Out8(VgaPort::DacData, blue);
}

inline void WaitRetraceStart()
{
    while ((In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) != 0) {
    }
    while ((In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) == 0) {
    }
}

inline void SetRegister(uint16_t indexPort, uint8_t index, uint8_t value)
{
    Out8(indexPort, index);
    Out8(static_cast<uint16_t>(indexPort + 1), value);
}

// Plane 2 at A000h: glyph c at c x 32.
inline void OpenFontPlane()
{
    SetRegister(VgaPort::SequencerIndex, SequencerRegister::MapMask, 0x04);
    SetRegister(VgaPort::SequencerIndex, SequencerRegister::MemoryMode, 0x07);
    SetRegister(VgaPort::GraphicsIndex, GraphicsRegister::ReadMapSelect, 0x02);
    SetRegister(VgaPort::GraphicsIndex, GraphicsRegister::Mode, 0x00);
    SetRegister(VgaPort::GraphicsIndex, GraphicsRegister::Miscellaneous, 0x00);
}

// Back to text memory at B800h.
inline void CloseFontPlane()
{
    SetRegister(VgaPort::SequencerIndex, SequencerRegister::MapMask, 0x03);
    SetRegister(VgaPort::SequencerIndex, SequencerRegister::MemoryMode, 0x03);
    SetRegister(VgaPort::GraphicsIndex, GraphicsRegister::ReadMapSelect, 0x00);
    SetRegister(VgaPort::GraphicsIndex, GraphicsRegister::Mode, 0x10);
    SetRegister(VgaPort::GraphicsIndex, GraphicsRegister::Miscellaneous, 0x0E);
}

}  // namespace test
