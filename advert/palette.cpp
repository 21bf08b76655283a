/*
 * Works the VGA's DAC through its ports and darkens the screen by reading each colour back and
 * writing it one lower. FadeOut keeps no palette of its own: the DAC holds the state between
 * steps, so the fade starts from whatever colours are loaded.
 */
#include "advert/palette.h"

#include "machine/console.h"
#include "machine/vga.h"

void WaitRetraceStart()
{
    while ((In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) != 0) {
    }
    while ((In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) == 0) {
    }
}

void GetDacColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    // One index write serves three reads: the DAC moves from red to green to blue by itself, so
    // their order must stay.
    Out8(VgaPort::DacReadIndex, index);
    red = In8(VgaPort::DacData);
    green = In8(VgaPort::DacData);
    blue = In8(VgaPort::DacData);
}

void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    Out8(VgaPort::DacWriteIndex, index);
    Out8(VgaPort::DacData, red);
    Out8(VgaPort::DacData, green);
    Out8(VgaPort::DacData, blue);
}

namespace {

constexpr uint8_t FadeSteps = 64;  // one more than the brightest component

uint8_t Darker(uint8_t component)
{
    return component > 0 ? static_cast<uint8_t>(component - 1) : 0;
}

}  // namespace

void FadeOut(uint16_t delay)
{
    for (uint8_t step = 0; step < FadeSteps; ++step) {
        Delay(delay);
        // Comes after the delay, so that the DAC writes begin with a retrace.
        WaitRetraceStart();
        // Entry 0, the border and background black, is left alone.
        for (uint16_t index = 1; index <= 255; ++index) {
            uint8_t red;
            uint8_t green;
            uint8_t blue;
            GetDacColour(static_cast<uint8_t>(index), red, green, blue);
            SetDacColour(static_cast<uint8_t>(index), Darker(red), Darker(green), Darker(blue));
        }
    }
}
