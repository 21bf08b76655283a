#pragma once
// Attribute controller.
//   3C0h W    index and data through one flip-flop: the first write is the
//             index (bits 0-4 register, bit 5 palette address source), the next
//             the data; reading 3DAh resets the flip-flop to index
//   3C0h R    index
//   3C1h R    data of the register indexed
// Registers 00h-0Fh palette (colour to DAC index), 10h mode control (bit 0:
// graphics, bit 2: line graphics, bit 3: blink, bit 6: 8-bit colour),
// 11h overscan, 12h colour plane enable, 13h pel panning, 14h colour select.
// With blink on, characters blink at a thirty-second of the frame rate: 16
// frames shown, 16 not.
// The indexes are named in machine/vga.h (AttributeRegister), where programs find them.
#include <cstdint>

#include "machine/host/pc/vga/vga_state.h"

namespace host {

// Mode control (attribute 10h) bits.
namespace AttributeMode {
inline constexpr uint8_t Graphics = 0x01;
inline constexpr uint8_t LineGraphics = 0x04;   // 9th dot of C0h-DFh copies the 8th
inline constexpr uint8_t Blink = 0x08;          // attribute bit 7 blinks instead of brightening the background
inline constexpr uint8_t PaletteBits54 = 0x80;  // colour select bits 0-1 replace palette bits 4-5
}  // namespace AttributeMode

// A text cell's attribute byte: bits 0-3 its foreground colour, bits 4-7 its
// background, bit 7 instead the blink bit while mode control bit 3 is set.
namespace TextAttribute {
inline constexpr uint8_t Blink = 0x80;

inline int Foreground(uint8_t attribute)
{
    return attribute & 0x0F;
}
inline int Background(uint8_t attribute, bool blinkEnabled)
{
    return blinkEnabled ? (attribute >> 4) & 0x07 : attribute >> 4;
}
}  // namespace TextAttribute

inline bool IsGraphicsMode(const VgaState& vga)
{
    return (vga.Attribute[AttributeRegister::ModeControl] & AttributeMode::Graphics) != 0;
}

inline bool BlinkEnabled(const VgaState& vga)
{
    return (vga.Attribute[AttributeRegister::ModeControl] & AttributeMode::Blink) != 0;
}

// Frame `frame` (counted from 0) falls in the characters' off phase.
inline bool CharactersBlinkedOff(uint64_t frame)
{
    return (frame & 16) != 0;
}

// The DAC index of 4-bit colour `colour`: the colour plane enable masks it, a
// palette register gives bits 0-5, and the colour select register bits 6-7
// (and bits 4-5 when mode control bit 7 asks).
inline uint8_t DacIndexOfColour(const VgaState& vga, int colour)
{
    const uint8_t select = vga.Attribute[AttributeRegister::ColourSelect];
    uint8_t index = vga.Attribute[colour & vga.Attribute[AttributeRegister::ColourPlaneEnable] & 0x0F] & 0x3F;
    if (vga.Attribute[AttributeRegister::ModeControl] & AttributeMode::PaletteBits54) {
        index = static_cast<uint8_t>((index & 0x0F) | ((select & 0x03) << 4));
    }
    return static_cast<uint8_t>(index | ((select & 0x0C) << 4));
}

class VgaAttributeController {
public:
    explicit VgaAttributeController(VgaState& vga) : Vga(vga) {}

    void Write(uint8_t value)
    {
        if (ExpectIndex) {
            Index = value & 0x3F;
        } else if ((Index & 0x1F) < Vga.Attribute.size()) {
            Vga.Attribute[Index & 0x1F] = value;
        }
        ExpectIndex = !ExpectIndex;
    }
    uint8_t ReadIndex() const { return Index; }
    uint8_t ReadData() const { return (Index & 0x1F) < Vga.Attribute.size() ? Vga.Attribute[Index & 0x1F] : 0xFF; }
    void ResetFlipFlop() { ExpectIndex = true; }

private:
    VgaState& Vga;
    uint8_t Index = 0x20;
    bool ExpectIndex = true;
};

}  // namespace host
