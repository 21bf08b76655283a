// INTRO's stop points: after the frame copied to the screen as the Nth, for
// "opening" (still unfolding) and "swing" (the logo turning).
#include "intro/frame_buffer.h"
#include "machine/console.h"
#include "tests/dosbox/stops/stop_points.h"

namespace {
constexpr uint16_t OpeningFrame = 12;
constexpr uint16_t SwingFrame = 40;
}  // namespace

extern "C" {
void __real__Z9CopyFrame10FarPointerS_(FarPointer source, FarPointer destination);

void __wrap__Z9CopyFrame10FarPointerS_(FarPointer source, FarPointer destination)
{
    static uint16_t frames;
    __real__Z9CopyFrame10FarPointerS_(source, destination);
    ++frames;
    if ((frames == OpeningFrame && StopPointChosen("opening")) || (frames == SwingFrame && StopPointChosen("swing"))) {
        Exit(0);
    }
}
}
