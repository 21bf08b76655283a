#pragma once
// The title screen's raster gradient: DAC colour 1 rewritten every 16
// scanlines, so each text row shows it in its own brightness.
#include <cstdint>

inline constexpr uint8_t GradientLength = 60;
// Entry 0 is the newest brightness; entry k is what entry 0 held k - 1 steps ago.
extern uint8_t GradientState[GradientLength];
// Frames of the title's fade-in so far.
extern uint16_t FrameCount;

// Raises entry 0 by one (up to 63) and moves the ramp one place down.
void GradientStep();
// From the start of the next vertical retrace, 22 bands of colour 1, each
// taking effect after 16 more scanlines; colour 1 is black afterwards.
void RasterPass();
