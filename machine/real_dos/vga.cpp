// The video BIOS on real hardware: INT 10h and the BIOS data area.
#include "machine/vga.h"

#include "machine/real_dos/registers.h"

namespace {

constexpr FarPointer BiosColumns{0x0040, 0x004A};
constexpr FarPointer BiosRowsMinusOne{0x0040, 0x0084};
constexpr FarPointer BiosCharacterHeight{0x0040, 0x0085};
constexpr uint8_t RomFont8x16 = 0x06;

Registers& CallVideo(uint32_t eax, uint32_t ebx = 0, uint32_t edx = 0)
{
    Registers& registers = FreshRegisters();
    registers.Eax = eax;
    registers.Ebx = ebx;
    registers.Edx = edx;
    CallInterrupt10(&registers);
    return registers;
}

FarPointer FontPointerFromBios(uint8_t selector)
{
    Registers& registers = CallVideo(Function(0x11, 0x30), static_cast<uint32_t>(selector) << 8);
    return FarPointer{registers.Es, static_cast<uint16_t>(registers.Ebp)};
}

bool SameAddress(FarPointer a, FarPointer b)
{
    return a.Segment == b.Segment && a.Offset == b.Offset;
}

}  // namespace

void BiosSetVideoMode(uint8_t mode)
{
    CallVideo(Function(0x00, mode));
}

uint8_t BiosGetVideoMode()
{
    return LowByte(CallVideo(Function(0x0F)).Eax);
}

void BiosLoad8x8Font()
{
    CallVideo(Function(0x11, 0x12), 0x00);
}

// DOSBox 0.74 leaves the INT 43h vector on the 8x16 font after AX=1112h while
// the screen shows 8-line characters. Where the graphics font pointer is the
// 8x16 ROM font under an 8-line character height, the 8x8 glyphs the caller
// wants are the ROM 8x8 font; DOSBox and VGA ROMs keep its two halves together,
// so codes 80h-FFh follow codes 00h-7Fh.
FarPointer BiosGetFontPointer(uint8_t selector)
{
    FarPointer pointer = FontPointerFromBios(selector);
    if (selector == FontPointer8x8::Int43 && PeekByte(BiosCharacterHeight) == 8 &&
        SameAddress(pointer, FontPointerFromBios(RomFont8x16))) {
        return FontPointerFromBios(FontPointer8x8::RomLowHalf);
    }
    return pointer;
}

void BiosSetCursorPosition(uint8_t row, uint8_t column)
{
    CallVideo(Function(0x02), 0, Function(row, column));
}

void BiosGetCursorPosition(uint8_t& row, uint8_t& column)
{
    Registers& registers = CallVideo(Function(0x03));
    row = HighByte(registers.Edx);
    column = LowByte(registers.Edx);
}

uint8_t BiosReadAttributeAtCursor()
{
    return HighByte(CallVideo(Function(0x08)).Eax);
}

uint8_t BiosScreenColumns()
{
    return PeekByte(BiosColumns);
}

uint8_t BiosScreenRows()
{
    return static_cast<uint8_t>(PeekByte(BiosRowsMinusOne) + 1);
}

void BiosTeletype(uint8_t character)
{
    CallVideo(Function(0x0E, character));
}
