#pragma once
// CRT controller.
//   3D4h R/W  index (bits 0-4)
//   3D5h R/W  data, 00h-18h; among them 09h maximum scan line (bits 0-4: character
//             height - 1), 0Ah cursor start (bit 5: cursor off), 0Bh cursor end,
//             0Ch/0Dh start address, 0Eh/0Fh cursor location (in cells),
//             11h vertical retrace end (bit 7: registers 00h-07h write-protected,
//             except the line compare bit 4 of 07h)
// The beam keeps its own fixed 70 Hz timing; the timing registers are kept for
// reading back only.
// The indexes are named in machine/vga.h (CrtcRegister), where programs find them.
#include <cstdint>

#include "machine/host/pc/vga/vga_state.h"

namespace host {

// Cursor location, CRTC 0Eh/0Fh, in cells.
inline uint16_t CrtcCursorAddress(const VgaState& vga)
{
    return static_cast<uint16_t>((vga.Crtc[CrtcRegister::CursorLocationHigh] << 8) |
                                 vga.Crtc[CrtcRegister::CursorLocationLow]);
}

class VgaCrtc {
public:
    explicit VgaCrtc(VgaState& vga) : Vga(vga) {}

    uint8_t ReadIndex() const { return Index; }
    void WriteIndex(uint8_t value) { Index = value & 0x1F; }
    uint8_t ReadData() const { return Index < Vga.Crtc.size() ? Vga.Crtc[Index] : 0xFF; }
    void WriteData(uint8_t value)
    {
        if (Index >= Vga.Crtc.size()) {
            return;
        }
        bool protectedTiming =
            (Vga.Crtc[CrtcRegister::VerticalRetraceEnd] & 0x80) != 0 && Index <= CrtcRegister::Overflow;
        if (!protectedTiming) {
            Vga.Crtc[Index] = value;
        } else if (Index == CrtcRegister::Overflow) {
            Vga.Crtc[Index] = static_cast<uint8_t>((Vga.Crtc[Index] & ~0x10) | (value & 0x10));
        }
    }

    uint16_t CursorAddress() const { return CrtcCursorAddress(Vga); }

private:
    VgaState& Vga;
    uint8_t Index = 0;
};

}  // namespace host
