// The title screen's ramp and its raster pass.
#include <gtest/gtest.h>

#include <algorithm>

#include "advert/gradient.h"
#include "machine/console.h"
#include "tests/support/test_pc.h"
#include "machine/vga.h"

namespace {

// Checks the ramp's values after a number of steps, then the colours a raster pass really draws.
// GradientState is shared by the whole program, so each test starts from a cleared ramp. The
// raster tests fill a text screen with blocks in colour 1, run a pass on the test PC and read dots
// from the captured frame.
void ClearGradient()
{
    std::fill(std::begin(GradientState), std::end(GradientState), 0);
}

// One colour part of the VGA palette has six bits, hence 63 as the top.
int Clamp(int value)
{
    return std::clamp(value, 0, 63);
}

class GradientStepTest : public testing::TestWithParam<int> {};

TEST_P(GradientStepTest, EntriesAfterNSteps)
{
    const int n = GetParam();
    ClearGradient();
    for (int i = 0; i < n; ++i) {
        GradientStep();
    }
    EXPECT_EQ(GradientState[0], std::min(n, 63));
    for (int k = 1; k < GradientLength; ++k) {
        // Entry k leaves zero at step k and then gains one a step. After 2 steps the ramp starts
        // 2, 2, 1, 0: entry 1 keeps level with entry 0.
        ASSERT_EQ(GradientState[k], Clamp(n - k + 1)) << "entry " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, GradientStepTest, testing::Values(0, 1, 2, 62, 63, 64, 100, 130),
                         testing::PrintToStringParamName());

TEST(GradientStepTest, AfterTheFadeIn)
{
    ClearGradient();
    for (int i = 0; i < 100; ++i) {
        GradientStep();
    }
    // 101 - k is 63 at entry 38 and 62 at entry 39, so this is where the capped part ends.
    for (int k = 0; k <= 38; ++k) {
        EXPECT_EQ(GradientState[k], 63) << k;
    }
    for (int k = 39; k < GradientLength; ++k) {
        EXPECT_EQ(GradientState[k], 101 - k) << k;
    }
}

// An 80x25 screen of full blocks in colour 1, so every row shows its band.
class RasterPassTest : public testing::Test {
protected:
    test::TestPc Pc;

    void SetUp() override
    {
        SetTextMode(3);
        // The low byte 0xDB is the full block, the high byte 1 its attribute; 2000 words are 80 by
        // 25 cells.
        FillWords(FarPointer{ColourTextSegment, 0}, 0x01DB, 2000);
        ClearGradient();
    }

    // Runs one pass and returns the frame it was drawn in.
    host::Picture FrameOfPass()
    {
        Pc.CaptureEveryFrame(true);
        RasterPass();
        // Read after the pass and then waited on until it changes, so that the frame the pass was
        // drawn in is finished before it is fetched.
        const uint64_t frames = Pc.FramesCompleted();
        while (Pc.FramesCompleted() == frames) {
            Pc.PassTime(500);
        }
        return Pc.LastFrame();
    }

    static uint32_t RowColour(const host::Picture& picture, int row) { return picture.At(4, (row - 1) * 16 + 8); }

    static uint32_t Rgb(int red, int green, int blue)
    {
        return (uint32_t{host::DacTo8Bit(static_cast<uint8_t>(red))} << 16) |
               (uint32_t{host::DacTo8Bit(static_cast<uint8_t>(green))} << 8) |
               host::DacTo8Bit(static_cast<uint8_t>(blue));
    }
};

TEST_F(RasterPassTest, ClearedRampLeavesColourOneBlackOnEveryRow)
{
    // The first pass is thrown away: row 1 still shows the colour left by the pass before, which
    // is known only from the second frame on.
    FrameOfPass();
    const host::Picture picture = FrameOfPass();
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(RowColour(picture, row), 0u) << row;
    }
    EXPECT_EQ(Pc.Dac(1).Red | Pc.Dac(1).Green | Pc.Dac(1).Blue, 0);
}

TEST_F(RasterPassTest, EachRowShowsItsBand)
{
    for (int k = 0; k < GradientLength; ++k) {
        // A different value in each entry shows which ones a band takes.
        GradientState[k] = static_cast<uint8_t>(k + 1);
    }
    FrameOfPass();
    const host::Picture picture = FrameOfPass();
    EXPECT_EQ(RowColour(picture, 1), 0u);  // band 21 of the pass before
    for (int band = 0; band < 20; ++band) {
        // Band 0 shows in row 2 as 1, 2, 2 and band 19 in row 21 as 58, 59, 59. Green and blue
        // both match entry 3 * band + 1.
        EXPECT_EQ(RowColour(picture, band + 2), Rgb(3 * band + 1, 3 * band + 2, 3 * band + 2)) << "band " << band;
    }
    for (int row = 22; row <= 25; ++row) {
        EXPECT_EQ(RowColour(picture, row), 0u) << row;  // bands 20 and 21 reach past the ramp
    }
}

TEST_F(RasterPassTest, BandChangesInTheBlankAfterItsSixteenthLine)
{
    for (int k = 0; k < GradientLength; ++k) {
        GradientState[k] = 63;
    }
    FrameOfPass();
    const host::Picture picture = FrameOfPass();
    EXPECT_EQ(picture.At(4, 15), 0u);  // row 1: black from band 21 before
    EXPECT_EQ(picture.At(4, 16), Rgb(63, 63, 63));
    EXPECT_EQ(picture.At(4, 16 * 21 - 1), Rgb(63, 63, 63));
    EXPECT_EQ(picture.At(4, 16 * 21), 0u);  // band 20 is black
}

}  // namespace
