#include "machine/host/web/page_clock.h"

#include "machine/host/web/page_bridge.h"

namespace host {

uint64_t PageClock::NowNanoseconds()
{
    return static_cast<uint64_t>(PageNowMilliseconds() * 1e6);
}

void PageClock::SleepUntilNanoseconds(uint64_t when)
{
    const uint64_t now = NowNanoseconds();
    // Whole milliseconds, rounded up: the browser's timers wake no earlier.
    PageYield(when > now ? static_cast<int>((when - now + 999'999) / 1'000'000) : 0);
    Yielded = true;
}

bool PageClock::TakeYielded()
{
    const bool yielded = Yielded;
    Yielded = false;
    return yielded;
}

}  // namespace host
