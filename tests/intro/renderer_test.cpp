/*
 * Draws single balls, the banner and the logo into the back buffer and compares the pixels with
 * the sprite tables or with a bounding box. Each test starts from a buffer of zeros, so a byte
 * that is not 0 was drawn. The boxes rest on one rule: mask position c in row r sits at origin
 * plus c or r times the spacing, and its ball lights the eight pixels after that point.
 */
#include "intro/renderer.h"

#include <gtest/gtest.h>

#include "intro/frame_buffer.h"
#include "tests/support/test_pc.h"
#include "surface_probe.h"

namespace {

class Renderer : public testing::Test {
protected:
    test::TestPc Pc;

    void SetUp() override
    {
        AllocBackBuffer();
        FillFrame(BackBuffer, 0);
    }
    void TearDown() override { FreeBackBuffer(); }

    // The offset is cut to 16 bits, which loses nothing for x 0-319 and y 0-199, where it is at
    // most 63999.
    uint8_t PixelAt(int x, int y) { return PeekByte(FarAdd(BackBuffer, static_cast<uint16_t>(y * 320 + x))); }
};

enum class Drawing { Banner, Logo };

// One call of DrawBanner or DrawLogo and the box it must light. A spacing of 0 puts the balls on
// one spot along that axis, and a negative one lays them out backwards.
struct SpanCase {
    const char* Case;
    Drawing What;
    int16_t ColumnSpacing;
    int16_t RowSpacing;
    int16_t XOrigin;
    int16_t YOrigin;
    PixelSpan Expected;
};

// In the first case the banner's outermost positions are 5 and 27: 40 + 35 = 75 lights from 76,
// and 40 + 189 = 229 lights up to 237. Its five rows run from 60 + 9 = 69, lit from 70, to 60 + 45
// = 105, lit up to 113.
const SpanCase SpanCases[] = {
    {"banner fully spread", Drawing::Banner, 7, 9, 40, 60, {76, 237, 70, 113}},
    {"logo fully spread", Drawing::Logo, 7, 9, 100, 40, {108, 206, 50, 129}},
    {"logo mirrored", Drawing::Logo, -7, 9, 206, 40, {109, 207, 50, 129}},
    {"banner squashed to one ball", Drawing::Banner, 0, 0, 40, 60, {41, 48, 61, 68}},
    {"logo squashed to one ball", Drawing::Logo, 0, 0, 100, 40, {101, 108, 41, 48}},
    {"banner rows on one band", Drawing::Banner, 7, 0, 40, 60, {76, 237, 61, 68}},
    {"banner columns on one spot", Drawing::Banner, 0, 9, 40, 60, {41, 48, 70, 113}},
    {"logo with gaps between all balls", Drawing::Logo, 9, 9, 100, 40, {110, 234, 50, 129}},
};

TEST_F(Renderer, SpansFollowSpacingAndOrigin)
{
    for (const SpanCase& c : SpanCases) {
        SCOPED_TRACE(c.Case);
        // Without this the box would also take in what the previous case drew.
        FillFrame(BackBuffer, 0);
        if (c.What == Drawing::Banner) {
            DrawBanner(c.ColumnSpacing, c.RowSpacing, c.XOrigin, c.YOrigin, BackBuffer);
        } else {
            DrawLogo(c.ColumnSpacing, c.RowSpacing, c.XOrigin, c.YOrigin, BackBuffer);
        }
        EXPECT_EQ(SpanOfLit(BackBuffer), c.Expected);
    }
}

TEST_F(Renderer, SpacingZeroDrawsExactlyOneBall)
{
    DrawLogo(0, 0, 100, 40, BackBuffer);
    for (int x = 101; x <= 108; ++x) {
        for (int y = 41; y <= 48; ++y) {
            // Clear sprite pixels are compared too; they read 0 because the buffer was emptied and
            // all the balls lie on the same spot.
            EXPECT_EQ(PixelAt(x, y), LogoSprite.Columns[(x - 101) * 8 + (y - 41)]) << x << "," << y;
        }
    }
}

// Plain position c sits at 100 + 7c. Mirrored position 15 - c, which holds a ball whenever c does,
// sits at 206 - 7(15 - c) = 101 + 7c.
TEST_F(Renderer, NegativeColumnSpacingMirrorsTheLayout)
{
    // The logo's mask is symmetric, and the ball's outer columns are equal, so
    // the mirrored logo at origin 206 is the plain one moved one pixel right.
    DrawLogo(7, 9, 100, 40, BackBuffer);
    std::vector<uint8_t> plain = ReadSurface(BackBuffer);
    FillFrame(BackBuffer, 0);
    DrawLogo(-7, 9, 206, 40, BackBuffer);
    std::vector<uint8_t> mirrored = ReadSurface(BackBuffer);
    for (int y = 0; y < 200; ++y) {
        // Column 319 is left out because its right neighbour in the buffer is column 0 of the next
        // row.
        for (int x = 0; x < 319; ++x) {
            ASSERT_EQ(mirrored[y * 320 + x + 1], plain[y * 320 + x]) << x << "," << y;
        }
    }
}

TEST_F(Renderer, SpriteCoversOneToEightPastItsPositionAndKeepsTheGround)
{
    // The ground is not 0, so a sprite that wrote its clear pixels would show up as zeros.
    FillFrame(BackBuffer, 0x55);
    DrawSprite(10, 20, BannerSprite, BackBuffer);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool inside = x >= 11 && x <= 18 && y >= 21 && y <= 28;
            uint8_t sprite = inside ? BannerSprite.Columns[(x - 11) * 8 + (y - 21)] : 0;
            ASSERT_EQ(PixelAt(x, y), sprite != 0 ? sprite : 0x55) << x << "," << y;
        }
    }
    EXPECT_EQ(PixelAt(13, 23), 4);  // the highlight: column 3, row 3
}

TEST_F(Renderer, SpriteLeftOfColumnZeroWrapsToThePreviousRow)
{
    // Sprite columns 1 to 3 fall at x -3 to -1, and column 4 is the first at x 0. For column 1,
    // row 1 the offset is 11 * 320 - 3 = 3517, which is x 317 in row 10.
    DrawSprite(-4, 10, BannerSprite, BackBuffer);
    for (int i = 1; i <= 8; ++i) {
        for (int j = 1; j <= 8; ++j) {
            // x - 4 + i below 0 lands at the right end of the row above.
            int x = -4 + i;
            int y = 10 + j;
            if (x < 0) {
                x += 320;
                y -= 1;
            }
            EXPECT_EQ(PixelAt(x, y), BannerSprite.Columns[(i - 1) * 8 + (j - 1)]) << i << "," << j;
        }
    }
}

TEST_F(Renderer, LaterSpritesCoverEarlierOnesOnlyWhereTheyAreNotClear)
{
    DrawSprite(0, 0, LogoSprite, BackBuffer);
    // This ball lights x 5 to 12, so it overlaps the logo ball's x 1 to 8 in four columns.
    DrawSprite(4, 0, BannerSprite, BackBuffer);
    // Pixel (5, 1): banner sprite column 1, row 1 is clear, so the logo's
    // column 5, row 1 (6) stays; pixel (5, 3) is banner column 1, row 3 (1).
    EXPECT_EQ(PixelAt(5, 1), 6);
    EXPECT_EQ(PixelAt(5, 3), 1);
    EXPECT_EQ(PixelAt(4, 3), 8);  // logo only: column 4, row 3
}

}  // namespace
