// The retrace wait, the DAC primitives and the fade to black.
#include <gtest/gtest.h>

#include "advert/palette.h"
#include "machine/host/test_pc.h"
#include "machine/vga.h"

namespace {

bool InRetrace()
{
    return (In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) != 0;
}

TEST(WaitRetraceStartTest, DuringARetraceWaitsForTheNextOne)
{
    host::TestPc pc;
    while (!InRetrace()) {
    }
    const uint64_t frames = pc.FramesCompleted();
    WaitRetraceStart();
    EXPECT_TRUE(InRetrace());
    EXPECT_EQ(pc.FramesCompleted(), frames + 1);
}

TEST(WaitRetraceStartTest, OutsideARetraceReturnsAtTheNextStart)
{
    host::TestPc pc;
    while (InRetrace()) {
    }
    const uint64_t frames = pc.FramesCompleted();
    WaitRetraceStart();
    EXPECT_EQ(pc.FramesCompleted(), frames + 1);
    WaitRetraceStart();
    EXPECT_EQ(pc.FramesCompleted(), frames + 2);
}

TEST(DacColourTest, WrittenEntryReadsBack)
{
    host::TestPc pc;
    SetDacColour(200, 1, 2, 63);
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    GetDacColour(200, red, green, blue);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(blue, 63);
    EXPECT_EQ(pc.Dac(200).Blue, 63);
}

class FadeOutTest : public testing::TestWithParam<uint16_t> {};

TEST_P(FadeOutTest, EveryEntryButZeroEndsBlackAfter64Retraces)
{
    host::TestPc pc;
    SetDacColour(0, 10, 20, 30);
    SetDacColour(1, 63, 40, 5);
    SetDacColour(2, 0, 0, 0);
    SetDacColour(255, 63, 63, 63);
    while (InRetrace()) {
    }
    const uint64_t frames = pc.FramesCompleted();
    FadeOut(GetParam());
    // The delay before each step fits in a frame, so each step is one retrace.
    EXPECT_EQ(pc.FramesCompleted(), frames + 64);
    for (int index = 1; index < 256; ++index) {
        const DacColour c = pc.Dac(static_cast<uint8_t>(index));
        ASSERT_EQ(c.Red | c.Green | c.Blue, 0) << index;
    }
    EXPECT_EQ(pc.Dac(0).Red, 10);
    EXPECT_EQ(pc.Dac(0).Green, 20);
    EXPECT_EQ(pc.Dac(0).Blue, 30);
}

INSTANTIATE_TEST_SUITE_P(Delays, FadeOutTest, testing::Values(0, 5));

}  // namespace
