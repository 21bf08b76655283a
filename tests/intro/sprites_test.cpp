/*
 * Pins down the drawing data: which mask positions hold a ball, which character marks one, and how
 * the two ball sprites are stored. Masks are checked row by row through lists of positions counted
 * from 1, the numbering the drawing code's spacing is multiplied by. The sprites are checked first
 * at chosen pixels and then as a whole, the logo's ball against the banner's.
 */
#include "intro/sprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Positions (from 1) of a mask row that hold a sprite.
std::vector<int> SpritePositions(const SpriteMask& mask, int row)
{
    // Rows and positions count from 1 while the arrays count from 0, hence the - 1 on both
    // indexes.
    std::vector<int> positions;
    for (int c = 1; c <= mask.PositionCount; ++c) {
        if (HoldsSprite(mask.Rows[row - 1][c - 1])) {
            positions.push_back(c);
        }
    }
    return positions;
}

// Expands ranges that include both ends, so {5, 9} gives five positions and {23, 23} gives one.
std::vector<int> Positions(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> positions;
    for (auto [first, last] : ranges) {
        for (int c = first; c <= last; ++c) {
            positions.push_back(c);
        }
    }
    return positions;
}

TEST(BannerMask, SpellsTremWithFiftyOneSprites)
{
    // The rows hold 16, 8, 11, 6 and 10 balls, 51 in all.
    const std::vector<int> expected[] = {
        Positions({{5, 9}, {11, 14}, {17, 21}, {23, 23}, {27, 27}}),
        Positions({{7, 7}, {11, 11}, {15, 15}, {17, 17}, {23, 24}, {26, 27}}),
        Positions({{7, 7}, {11, 14}, {17, 19}, {23, 23}, {25, 25}, {27, 27}}),
        Positions({{7, 7}, {11, 11}, {14, 14}, {17, 17}, {23, 23}, {27, 27}}),
        Positions({{7, 7}, {11, 11}, {15, 15}, {17, 21}, {23, 23}, {27, 27}}),
    };
    // This must stop the test on failure, since the loop below reads five rows whatever the mask
    // holds.
    ASSERT_EQ(BannerMask.RowCount, 5);
    size_t sprites = 0;
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(SpritePositions(BannerMask, row), expected[row - 1]);
        // The length is counted up to the terminating zero, so blanks after the last ball at
        // position 27 belong to the row.
        EXPECT_EQ(std::string(BannerMask.Rows[row - 1]).size(), 29u);
        sprites += expected[row - 1].size();
    }
    EXPECT_EQ(sprites, 51u);
}

TEST(LogoMask, IsAnXSymmetricAcrossBothMiddles)
{
    ASSERT_EQ(LogoMask.RowCount, 9);
    size_t sprites = 0;
    for (int row = 1; row <= 9; ++row) {
        SCOPED_TRACE(row);
        std::vector<int> positions = SpritePositions(LogoMask, row);
        // Row 1 is paired with row 9 and row 2 with row 8, while row 5 meets itself.
        EXPECT_EQ(positions, SpritePositions(LogoMask, 10 - row));
        for (int c : positions) {
            // Index 14 - c is position 15 - c, so position 1 is matched with 14. Checking only the
            // held positions is enough, because mirroring twice leads back to the start.
            EXPECT_TRUE(HoldsSprite(LogoMask.Rows[row - 1][14 - c])) << "no mirror of position " << c;
        }
        sprites += positions.size();
    }
    EXPECT_EQ(SpritePositions(LogoMask, 1), Positions({{1, 2}, {13, 14}}));
    EXPECT_EQ(SpritePositions(LogoMask, 5), Positions({{7, 8}}));
    EXPECT_EQ(sprites, 26u);
}

TEST(HoldsSprite, OnlyCapitalO)
{
    for (char c : {'o', '0', 'Q', ' ', 'Z', 'D', '\0'}) {
        EXPECT_FALSE(HoldsSprite(c)) << c;
    }
    EXPECT_TRUE(HoldsSprite('O'));
}

// A pixel counted from 1 in both directions, with the colour each of the two balls has there.
struct SpritePixel {
    int Column;
    int Row;
    uint8_t Banner;
    uint8_t Logo;
};

TEST(BallSprites, AreHeldColumnByColumnWithTheLogoFiveHigher)
{
    const SpritePixel pixels[] = {
        {1, 1, 0, 0},  // transparent corner
        {3, 1, 2, 7},  // top of the leftmost shaded column
        {3, 3, 4, 9},  // the highlight
        {5, 1, 1, 6}, {1, 3, 1, 6}, {8, 4, 1, 6}, {8, 8, 0, 0}, {4, 2, 3, 8},
    };
    for (const SpritePixel& pixel : pixels) {
        SCOPED_TRACE(testing::Message() << "column " << pixel.Column << " row " << pixel.Row);
        // Eight rows make up a column, so column 3, row 3 is byte 2 * 8 + 2 = 18.
        int byte = (pixel.Column - 1) * 8 + (pixel.Row - 1);
        EXPECT_EQ(BannerSprite.Columns[byte], pixel.Banner);
        EXPECT_EQ(LogoSprite.Columns[byte], pixel.Logo);
    }
    for (int byte = 0; byte < 64; ++byte) {
        uint8_t banner = BannerSprite.Columns[byte];
        // Clear pixels must stay 0 rather than become 5, or the logo's balls would get solid
        // corners.
        EXPECT_EQ(LogoSprite.Columns[byte], banner == 0 ? 0 : banner + 5);
    }
}

}  // namespace
