#pragma once
// Virtual time of the emulated PC in integer ticks of 1/16 of a 25.175 MHz
// dot. The VGA's 70 Hz timing is the same in the text modes (28.322 MHz, 9-dot
// characters) and mode 13h (25.175 MHz, 8-dot): 100 character clocks a line,
// 31.778 us, and 449 lines a frame, 70.086 Hz.
#include <cstdint>

namespace host {

using Ticks = uint64_t;

inline constexpr Ticks TicksPerSecond = 25'175'000ull * 16;
inline constexpr Ticks TicksPerCharacterClock = 8 * 16;
inline constexpr int CharacterClocksPerLine = 100;
inline constexpr Ticks TicksPerLine = TicksPerCharacterClock * CharacterClocksPerLine;
inline constexpr int LinesPerFrame = 449;
inline constexpr Ticks TicksPerFrame = TicksPerLine * LinesPerFrame;

constexpr Ticks TicksFromNanoseconds(uint64_t nanoseconds)
{
    return nanoseconds * TicksPerSecond / 1'000'000'000ull;
}

constexpr Ticks TicksFromMicroseconds(uint64_t microseconds)
{
    return microseconds * TicksPerSecond / 1'000'000ull;
}

}  // namespace host
