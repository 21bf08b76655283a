#pragma once
// The intro's frames and phases: the opening unfolds banner and logo from
// single points, the swing turns the logo until a key is available, the
// closing folds both up again.
#include <cstdint>

struct Spacing {
    int16_t Columns;
    int16_t Rows;
};

inline constexpr Spacing FullSpread{7, 9};
inline constexpr int16_t BannerXOrigin = 40;
inline constexpr int16_t BannerYOrigin = 60;
inline constexpr int16_t LogoXOrigin = 100;
inline constexpr int16_t LogoYOrigin = 40;
inline constexpr uint16_t SwingSteps = 15;

// The counter of the opening and closing phases.
extern uint16_t PhaseCounter;

enum class Pacing : uint8_t { Unpaced, OneFramePerRefresh };

// Stars, banner, logo, (the retrace wait,) the copy to the screen, and the
// back buffer emptied for the next frame.
void PlayFrame(Spacing banner, Spacing logo, int16_t logoXOrigin, Pacing pacing);

// 100 + 7.6 s rounded, for s = 0-14: keeps the logo's middle near x = 158 while
// its column spacing runs from -7 to 7.
int16_t SwingLogoXOrigin(uint16_t s);

// Unpaced: rows squashed, columns spread 0 to 7; then rows dropped apart 0 to 9.
void PlayOpening();
// One sweep, s = 14 down to 0, one frame per refresh; ends early after the
// frame in which a key is available. The key stays unread.
void SwingLogo();
// The opening backwards.
void PlayClosing();
