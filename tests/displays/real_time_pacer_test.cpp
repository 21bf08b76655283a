/*
 * Drives the pacer with a clock the test moves by hand, so frame timing is checked in nanoseconds
 * with no real waiting. The first WaitFor pairs a tick count with a clock time; later calls are
 * judged by the deadlines recorded in Sleeps. The pacer sees each change to Now, so the clock must
 * outlive it.
 */
#include "machine/host/pc/time/real_time_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::RealTimePacer;
using host::TicksPerFrame;
using host::TicksPerSecond;
using host::WallClock;

// A clock that only moves when told to, and notes every sleep.
class FakeClock final : public WallClock {
public:
    uint64_t NowNanoseconds() override { return Now; }
    void SleepUntilNanoseconds(uint64_t when) override
    {
        Sleeps.push_back(when);
        Now = when;
    }
    uint64_t Now = 5'000'000'000;
    std::vector<uint64_t> Sleeps;
};

constexpr uint64_t FrameNanoseconds = 1'000'000'000ull * TicksPerFrame / TicksPerSecond;  // 14.268 ms

TEST(RealTimePacerTest, FirstFrameSetsTheAnchorWithoutSleeping)
{
    FakeClock clock;
    RealTimePacer pacer(clock);
    pacer.WaitFor(10 * TicksPerFrame);
    EXPECT_TRUE(clock.Sleeps.empty());
}

TEST(RealTimePacerTest, SleepsUntilEachFrameIsDueAt70Hz)
{
    FakeClock clock;
    RealTimePacer pacer(clock);
    const uint64_t start = clock.Now;
    pacer.WaitFor(0);
    for (uint64_t frame = 1; frame <= 70; ++frame) {
        // Shorter than a frame, so all 70 calls sleep. Sleeping a whole frame after the work would
        // end 70 ms late.
        clock.Now += 1'000'000;  // the frame's work took 1 ms
        pacer.WaitFor(frame * TicksPerFrame);
    }
    ASSERT_EQ(clock.Sleeps.size(), 70u);
    EXPECT_EQ(clock.Sleeps[0], start + FrameNanoseconds);
    // 70 frames at 70.086 Hz: just under a second.
    EXPECT_NEAR(static_cast<double>(clock.Sleeps.back() - start), 998.77e6, 0.01e6);
}

TEST(RealTimePacerTest, ALateFrameDoesNotSleepButKeepsTheSchedule)
{
    FakeClock clock;
    RealTimePacer pacer(clock);
    const uint64_t start = clock.Now;
    pacer.WaitFor(0);
    clock.Now += 2 * FrameNanoseconds;  // frame 1 came late
    pacer.WaitFor(TicksPerFrame);
    EXPECT_TRUE(clock.Sleeps.empty());
    // Due at start + 3 frames; counting two frames on from the late call would give start + 4.
    pacer.WaitFor(3 * TicksPerFrame);
    ASSERT_EQ(clock.Sleeps.size(), 1u);
    EXPECT_NEAR(static_cast<double>(clock.Sleeps[0] - start), 3.0 * FrameNanoseconds, 2.0);
}

// After a long stall the machine does not race through the missed frames.
TEST(RealTimePacerTest, FallingFarBehindStartsAfresh)
{
    FakeClock clock;
    RealTimePacer pacer(clock);
    pacer.WaitFor(0);
    // Frame 1 was due one frame in, so the lag is the maximum plus one frame. Frame 1 is then
    // paired with stalledAt, and frame 2 falls due one frame later.
    clock.Now += RealTimePacer::MaxLagNanoseconds + 2 * FrameNanoseconds;
    const uint64_t stalledAt = clock.Now;
    pacer.WaitFor(TicksPerFrame);
    EXPECT_TRUE(clock.Sleeps.empty());
    pacer.WaitFor(2 * TicksPerFrame);
    ASSERT_EQ(clock.Sleeps.size(), 1u);
    EXPECT_NEAR(static_cast<double>(clock.Sleeps[0] - stalledAt), static_cast<double>(FrameNanoseconds), 2.0);
}

}  // namespace
