#pragma once
// The intro's display routines: mode switch, retrace wait and its palette.
#include <cstdint>

namespace IntroMode {
inline constexpr uint8_t Graphics = 0x13;  // 320x200, 256 colours
inline constexpr uint8_t Text = 0x03;      // 80x25 colour text
}  // namespace IntroMode

void SetVideoMode(uint8_t mode);
// Returns just after a vertical retrace has ended: the one in progress, or
// else the next one.
void WaitRetraceEnd();
// Each component goes out unchanged, without masking to six bits.
void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// Entries 0-9: black, the banner's blue ramp, black, the logo's red-to-orange ramp.
void SetIntroPalette();
