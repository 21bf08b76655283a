#pragma once
// Holds machine time to the wall clock for a live display: at each frame it
// sleeps until the wall clock reaches the frame's machine time (70.086 frames
// a second), never spinning. A host that falls behind by more than MaxLag
// (a slow start, a suspended process) starts counting afresh instead of
// racing to catch up.
#include <cstdint>

#include "machine/host/pc/time/virtual_time.h"

namespace host {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual uint64_t NowNanoseconds() = 0;
    virtual void SleepUntilNanoseconds(uint64_t when) = 0;
};

// The monotonic clock, sleeping with clock_nanosleep.
WallClock& MonotonicClock();

class RealTimePacer {
public:
    static constexpr uint64_t MaxLagNanoseconds = 250'000'000;

    explicit RealTimePacer(WallClock& clock = MonotonicClock()) : Clock(clock) {}

    // Returns once the wall clock has reached machine time `time`.
    void WaitFor(Ticks time);

private:
    WallClock& Clock;
    bool Started = false;
    Ticks StartTime = 0;         // machine time at the anchor
    uint64_t StartWallTime = 0;  // wall clock at the anchor
};

}  // namespace host
