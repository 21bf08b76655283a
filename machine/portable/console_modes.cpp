// Start-up rule, text modes and the attribute.
#include "machine/console.h"
#include "machine/portable/console_state.h"
#include "machine/vga.h"

ConsoleState Console;

namespace {

constexpr uint16_t With8x8Font = 0x100;
constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t BackgroundBits = 0x70;

bool IsTextMode(uint8_t mode)
{
    return mode <= 3 || mode == VideoMode::Monochrome80x25;
}

}  // namespace

uint16_t TextSegment()
{
    return BiosGetVideoMode() == VideoMode::Monochrome80x25 ? MonochromeTextSegment : ColourTextSegment;
}

void ConsoleStart()
{
    if (!IsTextMode(BiosGetVideoMode())) {
        BiosSetVideoMode(VideoMode::Colour80x25);
    }
    // The colours found on the screen become the normal ones, without blinking.
    Console.NormalAttribute = BiosReadAttributeAtCursor() & static_cast<uint8_t>(~BlinkBit);
    Console.CurrentAttribute = Console.NormalAttribute;
    Console.PendingScanCode = 0;
}

void SetTextMode(uint16_t modeValue)
{
    uint8_t mode = static_cast<uint8_t>(modeValue & 0xFF);
    BiosSetVideoMode(IsTextMode(mode) ? mode : VideoMode::Colour80x25);
    // The font has to follow the mode, since setting a mode brings back that mode's own font. A
    // value of 0x103 sets mode 3, then loads the 8x8 font.
    if ((modeValue & With8x8Font) != 0) {
        BiosLoad8x8Font();
    }
    Console.CurrentAttribute = Console.NormalAttribute;
}

uint16_t CurrentModeValue()
{
    uint16_t value = BiosGetVideoMode();
    // More than 25 rows count as the 8x8 font, so the value can go back to SetTextMode.
    if (BiosScreenRows() > 25) {
        value |= With8x8Font;
    }
    return value;
}

void SetTextColour(uint8_t colour)
{
    // The background stays, and a colour above 15 means blinking: on 17h, colour 8Eh gives 9Eh,
    // while 0Eh gives 1Eh.
    uint8_t background = Console.CurrentAttribute & BackgroundBits;
    if ((colour & 0xF0) != 0) {
        Console.CurrentAttribute = static_cast<uint8_t>(BlinkBit | background | (colour & 0x0F));
    } else {
        Console.CurrentAttribute = static_cast<uint8_t>(background | colour);
    }
}
