// The window's scaling against the area rule (area_scaled.h): at the sizes
// the window meets, every pixel is the overlap-weighted mix of the dots it
// covers, so no dot column is dropped and each is equally wide.
#include <gtest/gtest.h>

#include "machine/host/window/sharp_scaler.h"
#include "tests/displays/area_scaled.h"

namespace {

using host::Picture;
using host::SharpScaler;

// Single-dot columns and rows of strong colours: a dropped or doubled column
// or line shifts everything after it.
Picture Stripes(int width, int height)
{
    Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool bright = (x * 37 + y * 11) % 5 == 0;
            picture.Dots[static_cast<size_t>(y) * width + x] = bright ? 0xFFFFFF : x % 2 != 0 ? 0x0000AA : 0xAA5500;
        }
    }
    return picture;
}

Picture Composed(const SharpScaler& scaler, const Picture& picture)
{
    Picture out{scaler.Width(), scaler.Height(),
                std::vector<uint32_t>(static_cast<size_t>(scaler.Width()) * scaler.Height())};
    for (int row = 0; row < out.Height; ++row) {
        scaler.ComposeRow(row, picture, &out.Dots[static_cast<size_t>(row) * out.Width], 0, out.Width - 1);
    }
    return out;
}

struct ScaleCase {
    int PictureWidth;
    int Width;
    int Height;
};

class SharpScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(SharpScaling, EveryPixelMixesTheDotsItCovers)
{
    const ScaleCase& size = GetParam();
    const Picture picture = Stripes(size.PictureWidth, 400);
    SharpScaler scaler;
    scaler.Resize(picture.Width, picture.Height, size.Width, size.Height);
    // 8-bit shares, rounded once across and once down: at most 2 apart.
    EXPECT_LE(
        test::LargestChannelDifference(Composed(scaler, picture), test::AreaScaled(picture, size.Width, size.Height)),
        2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SharpScaling,
                         testing::Values(ScaleCase{720, 1024, 768},   // full screen on 1366x768
                                         ScaleCase{720, 819, 614},    // the default window there
                                         ScaleCase{720, 1067, 800},   // the default window on 1400x1000
                                         ScaleCase{720, 1440, 1080},  // 2 across, 2.7 down
                                         ScaleCase{720, 720, 400},    // dot for pixel
                                         ScaleCase{640, 1024, 768},   // mode 13h
                                         ScaleCase{720, 533, 400}),   // narrower than the picture
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                             return std::to_string(info.param.PictureWidth) + "_to_" +
                                    std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

// Mode 13h keeps 320 dots a line, each shown two wide: scaled from them,
// every pixel comes out exactly as from the 640 dots they stand for, since the
// shares of a dot's two halves add up to the share of the whole dot.
class WideDots : public testing::TestWithParam<ScaleCase> {};

TEST_P(WideDots, ScaleExactlyAsTheDotsTheyStandFor)
{
    const ScaleCase& size = GetParam();
    Picture kept = Stripes(size.PictureWidth / 2, 400);
    kept.Width = size.PictureWidth;
    kept.DotWidth = 2;
    const Picture every = host::EveryDisplayedDot(kept);
    ASSERT_EQ(every.Dots.size(), static_cast<size_t>(size.PictureWidth) * 400);
    SharpScaler fromKept;
    fromKept.Resize(kept.LineDots(), kept.Height, size.Width, size.Height);
    SharpScaler fromEvery;
    fromEvery.Resize(every.Width, every.Height, size.Width, size.Height);
    EXPECT_TRUE(Composed(fromKept, kept).Dots == Composed(fromEvery, every).Dots);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WideDots,
                         testing::Values(ScaleCase{640, 1067, 800},  // the default window on 1400x1000
                                         ScaleCase{640, 1024, 768},  // full screen on 1366x768
                                         ScaleCase{640, 641, 481},   // a pixel mixing two halves
                                         ScaleCase{640, 533, 400},   // narrower than the displayed dots
                                         ScaleCase{640, 300, 225}),  // narrower than the kept dots
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                             return std::to_string(info.param.PictureWidth) + "_to_" +
                                    std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

// Three dots of one line changed: composing the pixels they are part of
// gives the whole new picture, and no other pixel changes.
TEST(SharpScalingOneLine, ThePixelsOfChangedDotsAreAllThatChange)
{
    Picture picture = Stripes(720, 400);
    SharpScaler scaler;
    scaler.Resize(720, 400, 819, 614);
    const Picture before = Composed(scaler, picture);
    constexpr int Line = 201;  // rows 201 * 614 / 400 = 308.5 to 202 * 614 / 400 = 310.1
    std::fill_n(&picture.Dots[Line * 720 + 300], 3, 0x55FF55);
    int first = 0;
    int last = 0;
    scaler.RowsOf(Line, first, last);
    EXPECT_EQ(first, 308);
    EXPECT_EQ(last, 310);
    int left = 0;
    int right = 0;
    scaler.ColumnsOf(300, 302, left, right);
    EXPECT_EQ(left, 341);   // 300 * 819 / 720 = 341.25
    EXPECT_EQ(right, 344);  // 303 * 819 / 720 = 344.7
    Picture after = before;
    for (int row = first; row <= last; ++row) {
        scaler.ComposeRow(row, picture, &after.Dots[static_cast<size_t>(row) * 819], left, right);
    }
    EXPECT_LE(test::LargestChannelDifference(after, test::AreaScaled(picture, 819, 614)), 2);
    EXPECT_TRUE(Composed(scaler, picture).Dots == after.Dots);
}

}  // namespace
