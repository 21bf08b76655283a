/*
 * Delays a caller until the wall clock matches machine time, counted from an anchor that pairs the
 * two clocks. WaitFor sets the anchor on its first call. Later due times are computed from it
 * rather than from the previous frame, so late wake-ups don't add up.
 */
#include "machine/host/pc/time/real_time_pacer.h"

#include <cerrno>
#include <ctime>

namespace host {
namespace {

class Monotonic final : public WallClock {
public:
    uint64_t NowNanoseconds() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(now.tv_nsec);
    }
    void SleepUntilNanoseconds(uint64_t when) override
    {
        const timespec until{static_cast<time_t>(when / 1'000'000'000ull), static_cast<long>(when % 1'000'000'000ull)};
        // The deadline is absolute, so a sleep interrupted by a signal is repeated with the same
        // value without lengthening the wait.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
};

uint64_t NanosecondsOf(Ticks ticks)
{
    // Split so the product stays in 64 bits for runs of any length.
    return ticks / TicksPerSecond * 1'000'000'000ull + ticks % TicksPerSecond * 1'000'000'000ull / TicksPerSecond;
}

}  // namespace

WallClock& MonotonicClock()
{
    static Monotonic clock;
    return clock;
}

void RealTimePacer::WaitFor(Ticks time)
{
    const uint64_t now = Clock.NowNanoseconds();
    // Machine time before the anchor has no valid distance from it, so it sets a new anchor and
    // returns at once.
    if (!Started || time < StartTime) {
        Started = true;
        StartTime = time;
        StartWallTime = now;
        return;
    }
    const uint64_t due = StartWallTime + NanosecondsOf(time - StartTime);
    if (now > due + MaxLagNanoseconds) {
        StartTime = time;
        StartWallTime = now;
        return;
    }
    // When late by 250 ms or less there is no sleep and the anchor stays, so the next frames catch
    // up.
    if (due > now) {
        Clock.SleepUntilNanoseconds(due);
    }
}

}  // namespace host
