/*
 * Checks the random generator, the stars made from it, and how a star is drawn and moved from
 * frame to frame. The generator tests set RandomState themselves, since it is global and every
 * draw changes it. The movement tests skip generation and put chosen stars into the shared Stars
 * array. They then step it one frame at a time over an emptied back buffer, so the lit offsets are
 * exactly the stars drawn in that frame.
 */
#include "intro/star_field.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "intro/frame_buffer.h"
#include "tests/support/test_pc.h"
#include "surface_probe.h"

namespace {

// Number counts from 1, so star 150 is the last element of Stars.
struct ExpectedStar {
    int Number;
    uint16_t X;
    uint16_t Y;
    uint8_t Colour;
    uint16_t Speed;
};

constexpr ExpectedStar GeneratedStars[] = {
    {1, 0, 6, 27, 3},
    {2, 87, 134, 19, 2},
    {3, 119, 85, 16, 5},
    {150, 134, 100, 19, 8},
};

class StarGenerator : public testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before InitStars, which draws from this state; otherwise the table above
        // would hold only for the first test to run.
        RandomState = 0;
        InitStars();
    }
};

TEST_F(StarGenerator, GivesTheSameStarsFromItsFixedStart)
{
    for (const ExpectedStar& expected : GeneratedStars) {
        SCOPED_TRACE(expected.Number);
        const Star& star = Stars[expected.Number - 1];
        EXPECT_EQ(star.X, expected.X);
        EXPECT_EQ(star.Y, expected.Y);
        EXPECT_EQ(star.Colour, expected.Colour);
        EXPECT_EQ(star.Speed, expected.Speed);
    }
}

TEST_F(StarGenerator, MakesElevenInvisibleStarsOfColour16)
{
    // In the default palette of this graphics mode entry 16 is black, so such stars do not stand
    // out from the ground.
    EXPECT_EQ(std::count_if(std::begin(Stars), std::end(Stars), [](const Star& s) { return s.Colour == 16; }), 11);
}

TEST_F(StarGenerator, KeepsEveryFieldInItsRange)
{
    for (const Star& star : Stars) {
        EXPECT_LT(star.X, 320);
        EXPECT_LT(star.Y, 200);
        EXPECT_GE(star.Colour, 15);
        EXPECT_LE(star.Colour, 29);
        EXPECT_GE(star.Speed, 1);
        EXPECT_LE(star.Speed, 10);
    }
}

TEST(NextRandom, MatchesThe48BitProductOverManyDraws)
{
    // Large n and large states are where a lost carry from the low half shows.
    for (uint16_t n : {1, 2, 10, 15, 200, 320, 32768, 65535}) {
        SCOPED_TRACE(n);
        RandomState = 0;
        uint32_t reference = 0;
        for (int draw = 0; draw < 2000; ++draw) {
            // The reference wraps at 32 bits as the state must. From 0 the first state is 1, which
            // gives 0 for every n here; the second is 134775814, which for n = 200 gives
            // 26955162800 >> 32 = 6.
            reference = reference * 134775813u + 1;
            ASSERT_EQ(NextRandom(n), static_cast<uint16_t>((static_cast<uint64_t>(reference) * n) >> 32));
        }
    }
}

// One star under test; the other 149 parked at offset 64000 and beyond, where
// nothing is drawn.
class OneStar : public testing::Test {
protected:
    test::TestPc Pc;

    void SetUp() override
    {
        AllocBackBuffer();
        for (Star& star : Stars) {
            // Row 200 puts the star at offset 64000, just past the screen. At speed 1 it needs
            // 1536 frames to wrap back into view, far more than a test steps.
            star = Star{0, 200, 1, 20};
        }
    }
    void TearDown() override { FreeBackBuffer(); }

    // The offsets the star lights in one frame of the back buffer.
    std::vector<uint16_t> DrawOneFrame()
    {
        FillFrame(BackBuffer, 0);
        StepStars();
        // StepStars draws a star before it moves it, so the first frame shows the starting place.
        return LitOffsets(BackBuffer);
    }
};

struct StarPath {
    const char* Case;
    Star Start;
    std::vector<uint16_t> FirstFrame;
    std::vector<uint16_t> SecondFrame;
};

// Row 199 begins at 63680, so the last case starts at offset 65535; adding speed 6 gives 65541,
// which wraps to 5.
const StarPath StarPaths[] = {
    {"past column 319 into the next row", {319, 10, 3, 27}, {320 * 10 + 319}, {320 * 11 + 2}},
    {"off the bottom after row 199", {319, 199, 3, 27}, {320 * 199 + 319}, {}},
    {"hidden at offset 64000 and up", {0, 200, 10, 27}, {}, {}},
    {"back near the top after offset 65535", {65535 - 63680, 199, 6, 27}, {}, {5}},
};

TEST_F(OneStar, FollowsItsOffsetThroughThe16BitWrap)
{
    for (const StarPath& path : StarPaths) {
        SCOPED_TRACE(path.Case);
        Stars[0] = path.Start;
        EXPECT_EQ(DrawOneFrame(), path.FirstFrame);
        EXPECT_EQ(DrawOneFrame(), path.SecondFrame);
        // Only X takes up the movement, and it is not reduced at 320; crossing into the next row
        // comes from the offset alone.
        EXPECT_EQ(Stars[0].X, static_cast<uint16_t>(path.Start.X + 2 * path.Start.Speed));
    }
}

TEST_F(OneStar, HigherNumberIsOnTopWhereTwoShareAPixel)
{
    // Both stars start at offset 16050, and their different speeds do not matter yet in the first
    // frame.
    Stars[3] = Star{50, 50, 1, 21};
    Stars[7] = Star{50, 50, 2, 22};
    DrawOneFrame();
    EXPECT_EQ(PeekByte(FarAdd(BackBuffer, 320 * 50 + 50)), 22);
}

}  // namespace
