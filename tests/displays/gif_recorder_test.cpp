/*
 * Records made-up pictures through GifRecorder and checks the GIF by playing the written file
 * back, not by looking inside the recorder. The fixture opens a recorder on a scratch file; tests
 * call Record with rising frame numbers, then Finish once, which closes the recording and returns
 * the decoded movie. Times are given in frames and turned into ticks by the fixture.
 */
#include "machine/host/capture/gif_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include "tests/support/gif_movie.h"
#include "tests/support/scratch_folder.h"

namespace {

using host::GifRecorder;
using host::Picture;
using host::TicksPerFrame;

using test::Movie;
using test::Play;

Picture Filled(int width, uint32_t rgb)
{
    return Picture{width, 400, std::vector<uint32_t>(static_cast<size_t>(width) * 400, rgb)};
}

class GifRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        path = test::MakeTestScratchFolder() / "run.gif";
        std::string error;
        recorder = GifRecorder::Open(path.string(), error);
        // A fatal failure here makes googletest skip the test body, which would otherwise use a
        // null recorder.
        ASSERT_NE(recorder, nullptr) << error;
    }
    void Record(const Picture& picture, uint64_t frame) { recorder->Record(picture, frame * TicksPerFrame); }
    // `frame` is when the recording ends, so it sets how long the last picture stays: after a last
    // Record at frame 34, Finish(35) gives that picture its full frame.
    Movie Finish(uint64_t frame)
    {
        EXPECT_TRUE(recorder->Finish(frame * TicksPerFrame));
        return Play(path);
    }

    std::filesystem::path path;
    std::unique_ptr<GifRecorder> recorder;
};

// A picture that stays is one GIF frame; the delays are the machine time
// between the changes, rounded as absolute times so they add up.
TEST_F(GifRecorderTest, APictureThatStaysIsOneFrameWithItsTime)
{
    const Picture red = Filled(720, 0xAA0000);
    Picture blue = Filled(720, 0x0000AA);
    // One odd dot in the bottom right corner shows that the picture arrives whole down to its last
    // dot.
    blue.Dots[400 * 720 - 1] = 0xFFFFFF;
    for (uint64_t frame = 0; frame < 10; ++frame) Record(red, frame);
    for (uint64_t frame = 10; frame < 30; ++frame) Record(blue, frame);
    for (uint64_t frame = 30; frame < 35; ++frame) Record(red, frame);
    const Movie movie = Finish(35);
    ASSERT_EQ(movie.Frames.size(), 3u);
    EXPECT_EQ(movie.Width, 720);
    EXPECT_EQ(movie.Height, 400);
    EXPECT_EQ(movie.Frames[0], red.Dots);
    EXPECT_EQ(movie.Frames[1], blue.Dots);
    EXPECT_EQ(movie.Frames[2], red.Dots);
    // The times are cut down to whole centiseconds, 14, 42 and 49, before they are subtracted: 42
    // - 14 = 28 and 49 - 42 = 7. Rounding each delay by itself would let the error grow.
    EXPECT_EQ(movie.Delays, (std::vector<int>{14, 28, 7}));  // 0, 142.7, 428.0, 499.4 ms
    EXPECT_EQ(movie.Loops, 0);                               // forever
}

// Pictures changing at 70 Hz are more than players show: the GIF keeps at
// most one every 2/100 s, and the whole still lasts a second.
TEST_F(GifRecorderTest, PicturesFasterThanPlayersShowGiveWayButTimeIsKept)
{
    for (uint64_t frame = 0; frame < 70; ++frame) {
        // Blue rises by 3 each frame, up to 207, so no two pictures are equal and none can be
        // merged as unchanged.
        Record(Filled(720, static_cast<uint32_t>(frame) * 3), frame);
    }
    const Movie movie = Finish(70);
    EXPECT_LE(movie.Frames.size(), 50u);
    for (int delay : movie.Delays) {
        EXPECT_GE(delay, GifRecorder::ShortestDelayCentiseconds);
    }
    // The sum must hold even though pictures were dropped: the time of a dropped one has to go to
    // a picture that is kept.
    EXPECT_EQ(std::accumulate(movie.Delays.begin(), movie.Delays.end(), 0), 99);  // 998.8 ms
}

// Mode 13h's 640 dots fill the width as on a monitor.
TEST_F(GifRecorderTest, NarrowPictureFillsTheWidth)
{
    Picture picture = Filled(640, 0);
    // Only the last column is lit. Each dot becomes 720 / 640 = 1.125 pixels wide, so pixel 719
    // falls in dot 639 (719 / 1.125 = 639.1) and pixel 710 in dot 631, which is black.
    for (int y = 0; y < 400; ++y) picture.Dots[static_cast<size_t>(y) * 640 + 639] = 0x00FF00;
    Record(picture, 0);
    const Movie movie = Finish(1);
    ASSERT_EQ(movie.Frames.size(), 1u);
    EXPECT_EQ(movie.Frames[0][719], 0x00FF00u);
    EXPECT_EQ(movie.Frames[0][710], 0u);
}

TEST_F(GifRecorderTest, MoreThan256ColoursComeOutClose)
{
    Picture picture = Filled(720, 0);
    for (size_t i = 0; i < picture.Dots.size(); ++i) {
        // The product outgrows 24 bits towards the right edge; the comparison below reads only the
        // low three bytes.
        picture.Dots[i] = static_cast<uint32_t>((i % 720) * 0x010203 + (i / 720) * 0x30);
    }
    Record(picture, 0);
    const Movie movie = Finish(1);
    ASSERT_EQ(movie.Frames.size(), 1u);
    // A step of 997 moves 277 columns on and one or two rows down each time, so the samples spread
    // over the picture instead of staying in one column.
    for (size_t i = 0; i < picture.Dots.size(); i += 997) {
        for (int shift : {0, 8, 16}) {
            const int want = static_cast<int>((picture.Dots[i] >> shift) & 0xFF);
            const int got = static_cast<int>((movie.Frames[0][i] >> shift) & 0xFF);
            ASSERT_NEAR(got, want, 52) << "dot " << i;
        }
    }
}

TEST(GifRecorderOpen, AFileThatCannotBeMadeIsAnError)
{
    std::string error;
    // A missing parent folder makes creating the file fail even for root, which a write-protected
    // folder would not.
    EXPECT_EQ(GifRecorder::Open("/nonexistent-folder/run.gif", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
