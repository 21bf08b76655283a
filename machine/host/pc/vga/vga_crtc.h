#pragma once
// CRT controller.
//   3D4h R/W  index (bits 0-4)
//   3D5h R/W  data, 00h-18h; among them 09h maximum scan line (bits 0-4: character
//             height - 1, bit 7: scan doubling), 0Ah cursor start (bits 0-4: its
//             first scanline in the cell, bit 5: cursor off), 0Bh cursor end
//             (bits 0-4: its last scanline), 0Ch/0Dh start address,
//             0Eh/0Fh cursor location (in cells),
//             11h vertical retrace end (bit 7: registers 00h-07h write-protected,
//             except the line compare bit 4 of 07h)
// The beam keeps its own fixed 70 Hz timing; the timing registers are kept for
// reading back only. The cursor blinks at a sixteenth of the frame rate: 8
// frames on, 8 off.
// The indexes are named in machine/vga.h (CrtcRegister), where programs find them.
#include <cstdint>

#include "machine/host/pc/vga/vga_state.h"

namespace host {

// CRTC 09h: scanlines a character row (or a pixel row, in graphics modes) takes.
inline int CharacterHeight(const VgaState& vga)
{
    return (vga.Crtc[CrtcRegister::MaximumScanLine] & 0x1F) + 1;
}

// CRTC 09h bit 7: every scanline twice.
inline bool ScanDoubled(const VgaState& vga)
{
    return (vga.Crtc[CrtcRegister::MaximumScanLine] & 0x80) != 0;
}

// CRTC 0Ch/0Dh: where the picture starts, in the units the mode counts.
inline uint16_t CrtcStartAddress(const VgaState& vga)
{
    return static_cast<uint16_t>((vga.Crtc[CrtcRegister::StartAddressHigh] << 8) |
                                 vga.Crtc[CrtcRegister::StartAddressLow]);
}

// The scanlines of its cell the text cursor covers (CRTC 0Ah/0Bh): from
// First to Last, none when First lies after Last or 0Ah bit 5 turns it off.
struct CursorShape {
    int First = 0;
    int Last = 0;
    bool Off = false;

    bool Covers(int scan) const { return !Off && scan >= First && scan <= Last; }
    // Whether it covers any scanline of a cell that high.
    bool ShowsIn(int cellHeight) const { return !Off && First <= Last && First < cellHeight; }
};

inline CursorShape CursorShapeOf(const VgaState& vga)
{
    const uint8_t start = vga.Crtc[CrtcRegister::CursorStart];
    return {start & 0x1F, vga.Crtc[CrtcRegister::CursorEnd] & 0x1F, (start & 0x20) != 0};
}

// Frame `frame` (counted from 0) falls in the cursor's off phase.
inline bool CursorBlinkedOff(uint64_t frame)
{
    return (frame & 8) != 0;
}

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
