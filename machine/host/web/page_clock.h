#pragma once
// The page's clock for the pacer: sleeping gives the thread to the browser.
#include <cstdint>

#include "machine/host/pc/time/real_time_pacer.h"

namespace host {

class PageClock final : public WallClock {
public:
    uint64_t NowNanoseconds() override;
    void SleepUntilNanoseconds(uint64_t when) override;
    // Whether the browser had the thread since the last call.
    bool TakeYielded();

private:
    bool Yielded = false;
};

}  // namespace host
