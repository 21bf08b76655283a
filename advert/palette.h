#pragma once
// The retrace wait and the DAC primitives of the advert, and the fade to black
// that ends each of its two screens.
#include <cstdint>

// Returns just after a vertical retrace has begun, never in the middle of one.
void WaitRetraceStart();
void GetDacColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// 64 steps, one a retrace, each preceded by `delay` milliseconds: every
// component of entries 1-255 falls by 1 per step until it is 0.
void FadeOut(uint16_t delay);
