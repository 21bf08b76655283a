/*
 * Runs a ramp of brightnesses through DAC colour 1: GradientStep feeds the ramp at entry 0, and
 * RasterPass, following the beam, gives band n its red from entry 3n and its green and blue from
 * entry 3n + 1. Both work on GradientState, so a frame is one step followed by one pass.
 */
#include "advert/gradient.h"

#include "machine/vga.h"

uint8_t GradientState[GradientLength];
uint16_t FrameCount;

namespace {

constexpr uint8_t Brightest = 63;
constexpr uint8_t Bands = 22;
constexpr uint8_t ScanlinesPerBand = 16;
constexpr uint8_t LitColour = 1;

// Bands 20 and 21 reach past the ramp; those entries read as black.
uint8_t GradientEntry(uint8_t index)
{
    return index < GradientLength ? GradientState[index] : 0;
}

bool StatusBit(uint8_t bit)
{
    return (In8(VgaPort::InputStatus1) & bit) != 0;
}

void WaitForRising(uint8_t bit)
{
    while (StatusBit(bit)) {
    }
    while (!StatusBit(bit)) {
    }
}

}  // namespace

void GradientStep()
{
    if (GradientState[0] < Brightest) {
        ++GradientState[0];
    }
    // From the end down, so that each entry takes its neighbour's old value; counting up would
    // spread entry 0 over the whole ramp.
    for (uint8_t i = GradientLength - 1; i > 0; --i) {
        GradientState[i] = GradientState[i - 1];
    }
}

void RasterPass()
{
    // An interrupt served while scanlines are counted could miss a blank and push the bands below
    // it down.
    DisableInterrupts();
    WaitForRising(InputStatus::VerticalRetrace);
    for (uint8_t band = 0; band < Bands; ++band) {
        const uint8_t red = GradientEntry(static_cast<uint8_t>(3 * band));
        const uint8_t greenAndBlue = GradientEntry(static_cast<uint8_t>(3 * band + 1));
        Out8(VgaPort::DacWriteIndex, LitColour);
        Out8(VgaPort::DacData, red);
        Out8(VgaPort::DacData, greenAndBlue);
        for (uint8_t line = 0; line < ScanlinesPerBand; ++line) {
            WaitForRising(InputStatus::DisplayInactive);
        }
        // The DAC takes the colour with its blue write, here in the blank.
        Out8(VgaPort::DacData, greenAndBlue);
    }
    EnableInterrupts();
}
