/*
 * Sets the video mode through the BIOS and works the VGA's retrace status and colour table through
 * its ports.
 */
#include "intro/vga_routines.h"

#include "machine/pc.h"
#include "machine/vga.h"

namespace {

constexpr DacColour IntroPalette[] = {
    {0, 0, 0}, {0, 0, 30}, {0, 0, 50}, {0, 20, 63}, {0, 40, 63},
    {0, 0, 0}, {30, 0, 0}, {50, 0, 0}, {63, 20, 0}, {63, 40, 0},
};

bool InVerticalRetrace()
{
    return (In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) != 0;
}

}  // namespace

void SetVideoMode(uint8_t mode)
{
    BiosSetVideoMode(mode);
}

void WaitRetraceEnd()
{
    // With the second loop alone, a call outside a retrace would return at once, in the middle of
    // a picture.
    while (!InVerticalRetrace()) {
    }
    while (InVerticalRetrace()) {
    }
}

void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    // The DAC takes the index first, then three data bytes in the order red, green, blue.
    Out8(VgaPort::DacWriteIndex, index);
    Out8(VgaPort::DacData, red);
    Out8(VgaPort::DacData, green);
    Out8(VgaPort::DacData, blue);
}

void SetIntroPalette()
{
    uint8_t index = 0;
    for (const DacColour& colour : IntroPalette) {
        SetDacColour(index++, colour.Red, colour.Green, colour.Blue);
    }
}
