// FONTPTR.COM: which 8x8 glyphs the DOS build finds after the 80x50 mode
// set, as the advert's scroller asks for them. Exit code 0: the pointer of
// BiosGetFontPointer(Int43) shows the ROM 8x8 glyphs of codes 00h-7Fh;
// 1: it shows other bytes. Plus 2 when the BIOS's own INT 43h pointer (BH=1)
// is not the 8x8 font, which is DOSBox 0.74's quirk.
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/real_dos/registers.h"
#include "machine/pc.h"
#include "machine/program.h"
#include "machine/vga.h"

namespace {

constexpr uint16_t Mode80x50 = 0x103;
constexpr uint16_t LowHalfBytes = 128 * 8;

FarPointer RawBiosPointer(uint8_t selector)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x11, 0x30);
    registers.Ebx = static_cast<uint32_t>(selector) << 8;
    CallInterrupt10(&registers);
    return FarPointer{registers.Es, static_cast<uint16_t>(registers.Ebp)};
}

bool SameBytes(FarPointer a, FarPointer b)
{
    for (uint16_t i = 0; i < LowHalfBytes; ++i) {
        if (PeekByte(FarAdd(a, i)) != PeekByte(FarAdd(b, i))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ProgramMain()
{
    SetTextMode(Mode80x50);
    FarPointer rom8x8 = RawBiosPointer(FontPointer8x8::RomLowHalf);
    uint8_t code = SameBytes(BiosGetFontPointer(FontPointer8x8::Int43), rom8x8) ? 0 : 1;
    if (!SameBytes(RawBiosPointer(FontPointer8x8::Int43), rom8x8)) {
        code = static_cast<uint8_t>(code + 2);
    }
    SetTextMode(VideoMode::Colour80x25);
    DosExit(code);
}
