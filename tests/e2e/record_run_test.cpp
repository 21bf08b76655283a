// A whole headless run recorded with PC_RECORD, the GIF read back with giflib.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "tests/e2e/program_process.h"
#include "tests/support/gif_movie.h"

namespace {

// The advert's scroller, its fade-out and the title's fade-in and hold, cut
// off after 405 frames of 1/70.086 s, 577.9 centiseconds, while the title
// waits for its key; its last picture, the cursor blinking, has shown for 5.
TEST(RecordRun, GifHoldsTheWholeRunAndEndsOnTheExitPicture)
{
    constexpr int Frames = 405;
    const ProgramRun run = RunProgram(ADVERT_EXECUTABLE, "record-advert",
                                      {{"PC_KEYS", "40:a,1000:b"},  // the second key comes after the end
                                       {"PC_STOP_AFTER", std::to_string(Frames)},
                                       {"PC_RECORD", "run.gif"},
                                       {"PC_SNAPSHOTS", "exit"}});
    ASSERT_EQ(run.ExitCode, 4) << run.Errors;  // PC_STOP_AFTER's limit
    ASSERT_TRUE(std::filesystem::exists(run.Folder / "run.gif"));
    const test::Movie movie = test::Play(run.Folder / "run.gif");
    ASSERT_GT(movie.Frames.size(), 1u);
    EXPECT_EQ(movie.Width, 720);
    EXPECT_EQ(movie.Height, 400);

    // Each change is timed in whole centiseconds of machine time, so the
    // delays add up to the run's time less than one centisecond short.
    const double runCentiseconds = Frames * 100 / 70.086;
    const int delays = std::accumulate(movie.Delays.begin(), movie.Delays.end(), 0);
    EXPECT_LT(std::abs(delays - runCentiseconds), 1.0) << delays << " against " << runCentiseconds;
    for (int delay : movie.Delays) {
        EXPECT_GE(delay, 2) << "players show no picture shorter than 2/100 s";
    }

    const auto exitPicture = host::ReadPng(run.Snapshot("exit", ".png"));
    ASSERT_TRUE(exitPicture);
    ASSERT_EQ(exitPicture->Width, 720);
    EXPECT_TRUE(movie.Frames.back() == exitPicture->Dots) << "the GIF's last frame is not the exit picture";
}

}  // namespace
