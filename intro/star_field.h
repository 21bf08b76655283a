#pragma once
// 150 single-pixel stars drifting right, the same on every run.
#include <cstdint>

struct Star {
    uint16_t X;  // grows without bound, wrapping at 65536
    uint16_t Y;
    uint16_t Speed;
    uint8_t Colour;
};

inline constexpr uint16_t StarCount = 150;

// Stars 1-150 are elements 0-149.
extern Star Stars[StarCount];
// The generator's state: starts at 0, never seeded.
extern uint32_t RandomState;

// Advances the state and returns (state * n) div 2^32, from 0 to n - 1.
uint16_t NextRandom(uint16_t n);
// Makes the program's only 600 draws.
void InitStars();
// Draws every star into the back buffer where it is, then moves it on.
void StepStars();
