// The retrace wait, the DAC primitives and the fade to black.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "advert/palette.h"
#include "machine/host/capture/png_image.h"
#include "machine/console.h"
#include "tests/support/test_pc.h"
#include "machine/vga.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs the palette routines on an emulated PC and measures them in completed frames, a count that
// rises by one at each retrace start. The frame counts are exact, so a test that counts them first
// polls InRetrace until the beam is on a known side of the retrace. The fade is checked twice: by
// the DAC entries it leaves behind, and by screen snapshots compared with a table of worked steps.
// The routines take no machine as an argument, so a TestPc has to be alive around their calls.
bool InRetrace()
{
    return (In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) != 0;
}

TEST(WaitRetraceStartTest, DuringARetraceWaitsForTheNextOne)
{
    test::TestPc pc;
    while (!InRetrace()) {
    }
    const uint64_t frames = pc.FramesCompleted();
    WaitRetraceStart();
    EXPECT_TRUE(InRetrace());
    EXPECT_EQ(pc.FramesCompleted(), frames + 1);
}

TEST(WaitRetraceStartTest, OutsideARetraceReturnsAtTheNextStart)
{
    test::TestPc pc;
    while (InRetrace()) {
    }
    const uint64_t frames = pc.FramesCompleted();
    WaitRetraceStart();
    EXPECT_EQ(pc.FramesCompleted(), frames + 1);
    // This wait begins inside the retrace the first one stopped at, so it has to let that one pass
    // and take the next.
    WaitRetraceStart();
    EXPECT_EQ(pc.FramesCompleted(), frames + 2);
}

TEST(DacColourTest, WrittenEntryReadsBack)
{
    test::TestPc pc;
    SetDacColour(200, 1, 2, 63);
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    GetDacColour(200, red, green, blue);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(blue, 63);
    // Reading the emulated DAC directly shows the entry really changed, whatever GetDacColour
    // returns.
    EXPECT_EQ(pc.Dac(200).Blue, 63);
}

class FadeOutTest : public testing::TestWithParam<uint16_t> {};

TEST_P(FadeOutTest, EveryEntryButZeroEndsBlackAfter64Retraces)
{
    test::TestPc pc;
    SetDacColour(0, 10, 20, 30);
    SetDacColour(1, 63, 40, 5);
    SetDacColour(2, 0, 0, 0);
    SetDacColour(255, 63, 63, 63);
    // Beginning just after a retrace leaves the first delay nearly a whole frame, so the count of
    // 64 holds for both delays.
    while (InRetrace()) {
    }
    const uint64_t frames = pc.FramesCompleted();
    FadeOut(GetParam());
    // The delay before each step fits in a frame, so each step is one retrace.
    EXPECT_EQ(pc.FramesCompleted(), frames + 64);
    for (int index = 1; index < 256; ++index) {
        const DacColour c = pc.Dac(static_cast<uint8_t>(index));
        // The OR is zero only when all three components are zero.
        ASSERT_EQ(c.Red | c.Green | c.Blue, 0) << index;
    }
    EXPECT_EQ(pc.Dac(0).Red, 10);
    EXPECT_EQ(pc.Dac(0).Green, 20);
    EXPECT_EQ(pc.Dac(0).Blue, 30);
}

INSTANTIATE_TEST_SUITE_P(Delays, FadeOutTest, testing::Values(0, 5), testing::PrintToStringParamName());

struct FadeStep {
    uint8_t Entry;
    int Step;
    DacColour Expected;
};

// Entries 1-4 start as (63, 40, 5), white, black and (1, 0, 63).
constexpr DacColour FadeStarts[] = {{63, 40, 5}, {63, 63, 63}, {0, 0, 0}, {1, 0, 63}};
// Components stop at zero one by one: after 40 steps (63, 40, 5) is (23, 0, 0). The largest start
// value, 63, is gone after step 63, so step 64 changes nothing.
constexpr FadeStep FadeSteps[] = {
    {1, 1, {62, 39, 4}}, {1, 5, {58, 35, 0}}, {1, 40, {23, 0, 0}}, {1, 63, {0, 0, 0}}, {2, 62, {1, 1, 1}},
    {2, 63, {0, 0, 0}},  {2, 64, {0, 0, 0}},  {3, 1, {0, 0, 0}},   {4, 2, {0, 0, 61}},
};

uint32_t Rgb(const DacColour& c)
{
    return (uint32_t{host::DacTo8Bit(c.Red)} << 16) | (uint32_t{host::DacTo8Bit(c.Green)} << 8) |
           host::DacTo8Bit(c.Blue);
}

// Colours 1-4 fill bands of an 80x25 screen; every frame of the fade is a snapshot.
TEST(FadeOutTest, EachComponentFallsByOneAStep)
{
    const std::filesystem::path folder = test::MakeTestScratchFolder();
    std::string frames = "1";
    for (int frame = 2; frame <= 90; ++frame) {
        frames += "," + std::to_string(frame);
    }
    int firstStep = -1;
    {
        test::TestPc pc({{"PC_SNAPSHOTS", frames}, {"PC_OUT", folder.string()}});
        SetTextMode(3);
        for (uint8_t entry = 1; entry <= 4; ++entry) {
            const DacColour& start = FadeStarts[entry - 1];
            SetDacColour(entry, start.Red, start.Green, start.Blue);
            // A band is 5 rows of 160 bytes, so colour 2 starts at byte 800. The attribute is the
            // colour number itself, which makes the full block show that DAC entry on background
            // 0.
            FillWords(FarPointer{ColourTextSegment, static_cast<uint16_t>((entry - 1) * 5 * 160)},
                      static_cast<uint16_t>(0x00DB | (entry << 8)), 5 * 80);
        }
        while (InRetrace()) {
        }
        firstStep = static_cast<int>(pc.FramesCompleted()) + 1;  // the frame after the first retrace
        FadeOut(0);
        // The result of the last step is shown only after its retrace, so time has to run on for
        // that frame to be captured.
        pc.PassTime(30000);
    }
    for (const FadeStep& example : FadeSteps) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", firstStep + example.Step - 1);
        const auto frame = host::ReadPng(folder / name);
        ASSERT_TRUE(frame) << name;
        const DacColour& start = FadeStarts[example.Entry - 1];
        // Characters are 16 pixels high: for colour 2 the sample is at y = 88, inside its band's
        // first row.
        EXPECT_EQ(frame->At(4, (example.Entry - 1) * 5 * 16 + 8), Rgb(example.Expected))
            << "(" << int(start.Red) << ", " << int(start.Green) << ", " << int(start.Blue) << ") after "
            << example.Step << " steps";
    }
}

}  // namespace
