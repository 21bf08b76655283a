/*
 * Plays the intro's phases as loops over PlayFrame, which composes a frame in BackBuffer, shows it
 * and leaves the buffer cleared. The buffer must therefore be allocated and empty before the first
 * frame. Opening and closing share PhaseCounter, which ColumnsOnly and FullColumnsAndRows turn
 * into spacings; the swing keeps its own step.
 */
#include "intro/intro_sequence.h"

#include "intro/frame_buffer.h"
#include "intro/renderer.h"
#include "intro/star_field.h"
#include "intro/vga_routines.h"
#include "machine/console.h"

uint16_t PhaseCounter;

namespace {

constexpr uint16_t ColumnSteps = 8;  // column spacing 0-7
constexpr uint16_t RowSteps = 10;    // row spacing 0-9

void PlayFoldFrame(Spacing spacing)
{
    PlayFrame(spacing, spacing, LogoXOrigin, Pacing::Unpaced);
}

Spacing ColumnsOnly()
{
    return Spacing{static_cast<int16_t>(PhaseCounter), 0};
}

Spacing FullColumnsAndRows()
{
    return Spacing{FullSpread.Columns, static_cast<int16_t>(PhaseCounter)};
}

}  // namespace

void PlayFrame(Spacing banner, Spacing logo, int16_t logoXOrigin, Pacing pacing)
{
    StepStars();
    DrawBanner(banner.Columns, banner.Rows, BannerXOrigin, BannerYOrigin, BackBuffer);
    DrawLogo(logo.Columns, logo.Rows, logoXOrigin, LogoYOrigin, BackBuffer);
    if (pacing == Pacing::OneFramePerRefresh) {
        WaitRetraceEnd();
    }
    CopyFrame(BackBuffer, DisplayMemory);
    // Colour 0 in a sprite draws nothing, so without this the previous frame would show through
    // the next.
    FillFrame(BackBuffer, 0);
}

// s = 14 gives 100 + 1069 / 10 = 206, s = 7 gives 153 and s = 0 gives 100.
int16_t SwingLogoXOrigin(uint16_t s)
{
    // 7.6 s in tenths, rounded half up; no product falls on a half.
    return static_cast<int16_t>(LogoXOrigin + (76 * s + 5) / 10);
}

void PlayOpening()
{
    for (PhaseCounter = 0; PhaseCounter < ColumnSteps; ++PhaseCounter) {
        PlayFoldFrame(ColumnsOnly());
    }
    for (PhaseCounter = 0; PhaseCounter < RowSteps; ++PhaseCounter) {
        PlayFoldFrame(FullColumnsAndRows());
    }
}

void SwingLogo()
{
    uint16_t s = SwingSteps - 1;
    for (;;) {
        // Runs from 7 - 14 = -7, mirrored, through 0 at s = 7, where all columns coincide, to 7.
        Spacing logo{static_cast<int16_t>(FullSpread.Columns - s), FullSpread.Rows};
        PlayFrame(FullSpread, logo, SwingLogoXOrigin(s), Pacing::OneFramePerRefresh);
        // s is tested before the decrement, since an unsigned 0 would wrap to 65535.
        if (KeyAvailable() || s == 0) {
            return;
        }
        --s;
    }
}

void PlayClosing()
{
    for (PhaseCounter = RowSteps; PhaseCounter > 0;) {
        // Decrementing first makes the frames use 9 down to 0, and 7 down to 0 below, without an
        // unsigned counter passing zero.
        --PhaseCounter;
        PlayFoldFrame(FullColumnsAndRows());
    }
    for (PhaseCounter = ColumnSteps; PhaseCounter > 0;) {
        --PhaseCounter;
        PlayFoldFrame(ColumnsOnly());
    }
}
