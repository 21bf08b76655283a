// ADVERT's stop points: "picture" right after the picture is decoded, before
// the scroller starts; "break" a Ctrl-Break there, which the console acts on
// after the scroller's first character; "title" when the title screen waits for its key, after
// its last write (the lines and the final colour 1); "raster" halfway
// through the title's fade-in, where the raster pass then runs for ever with
// the same gradient, so every frame shows the same bands.
#include "advert/crunched_screen.h"
#include "advert/gradient.h"
#include "machine/console.h"
#include "tests/dosbox/stops/stop_points.h"

extern "C" {
void __real__Z14UncrunchScreenPKh10FarPointert(const uint8_t* source, FarPointer destination, uint16_t length);
uint8_t __real__Z7ReadKeyv();
void __real__Z12GradientStepv();

void __wrap__Z14UncrunchScreenPKh10FarPointert(const uint8_t* source, FarPointer destination, uint16_t length)
{
    __real__Z14UncrunchScreenPKh10FarPointert(source, destination, length);
    if (StopPointChosen("picture")) {
        Exit(0);
    }
    if (StopPointChosen("break")) {
        RaiseCtrlBreak();
        return;
    }
    QueueSpaceKey();  // ends the scroller after its first character
}

void __wrap__Z12GradientStepv()
{
    constexpr uint16_t RasterSteps = 40;
    static uint16_t steps;
    __real__Z12GradientStepv();
    if (++steps == RasterSteps && StopPointChosen("raster")) {
        SignalStopReached();
        for (;;) {
            RasterPass();
        }
    }
}

uint8_t __wrap__Z7ReadKeyv()
{
    static uint8_t reads;
    if (++reads == 2 && StopPointChosen("title")) {
        Exit(0);
    }
    return __real__Z7ReadKeyv();
}
}
