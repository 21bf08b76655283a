// machine/vga.h's video BIOS services on the emulated PC.
#include "machine/host/pc/machine.h"
#include "machine/vga.h"

using host::Machine;

void BiosSetVideoMode(uint8_t mode)
{
    // Mode sets and font loads announce themselves with ModeSetCall, where the other services here
    // use BiosCall.
    Machine::Active().ModeSetCall();
    Machine::Active().Video().SetMode(mode);
}

uint8_t BiosGetVideoMode()
{
    Machine::Active().BiosCall();
    return Machine::Active().Video().Mode();
}

void BiosLoad8x8Font()
{
    Machine::Active().ModeSetCall();
    Machine::Active().Video().Load8x8Font();
}

FarPointer BiosGetFontPointer(uint8_t selector)
{
    Machine::Active().BiosCall();
    return Machine::Active().Video().FontPointer(selector);
}

void BiosSetCursorPosition(uint8_t row, uint8_t column)
{
    Machine::Active().BiosCall();
    Machine::Active().Video().SetCursor(row, column);
}

void BiosGetCursorPosition(uint8_t& row, uint8_t& column)
{
    Machine::Active().BiosCall();
    Machine::Active().Video().GetCursor(row, column);
}

uint8_t BiosReadAttributeAtCursor()
{
    Machine::Active().BiosCall();
    return Machine::Active().Video().AttributeAtCursor();
}

uint8_t BiosScreenColumns()
{
    // Reads the low byte of the columns word by an ordinary memory access, with no BiosCall.
    return PeekByte(FarPointer{0x0040, 0x004A});
}

uint8_t BiosScreenRows()
{
    // The field holds rows minus one: 24 gives 25, and 49 after the 8x8 font load gives 50.
    return static_cast<uint8_t>(PeekByte(FarPointer{0x0040, 0x0084}) + 1);
}

void BiosTeletype(uint8_t character)
{
    Machine::Active().BiosCall();
    // Teletype only reports a bell; the sound is made here.
    if (Machine::Active().Video().Teletype(character)) {
        Machine::Active().Beep();
    }
}
