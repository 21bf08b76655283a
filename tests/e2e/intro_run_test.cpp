// Whole headless runs of the intro executable, checked through their exit
// codes, standard output and PNG snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "intro_frames.h"
#include "tests/e2e/program_process.h"

namespace {

constexpr char CreditLine[] = "TREM intro for NORVIK BBS  -  CaLL +999 55 501234";

ProgramRun RunIntro(const std::string& name, const ProgramSettings& settings)
{
    return RunProgram(INTRO_EXECUTABLE, "intro-" + name, settings);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

using test::intro_model::FramePicture;
using test::intro_model::RgbRow;
using test::intro_model::SnapshotRow;

// What one snapshot of mode 13h shows: frame `Frame` whole, or torn where the
// copy to the screen met the beam. The beam draws each line at one moment and
// the copy runs up through the addresses, so the address up to which the next
// frame shows never falls from one line to the next.
struct Shown {
    bool Found = false;
    int Frame = 0;
    bool Whole = false;
};

// One line of a snapshot against the same line of two frames.
struct LineMatch {
    bool Fits = true;  // every dot from one frame or the other
    bool AllNow = true;
    bool AllNext = true;
    long Least = -1;        // the copy had passed the last dot only the next frame has
    long Most = 1'000'000;  // and not yet the first dot only this frame has
};

LineMatch MatchLine(const host::Picture& snapshot, const test::intro_model::IndexPicture& now,
                    const test::intro_model::IndexPicture& next, int y)
{
    const auto row = SnapshotRow(snapshot, y);
    const auto nowRow = RgbRow(now, y);
    const auto nextRow = RgbRow(next, y);
    LineMatch match;
    for (int x = 0; x < 320; ++x) {
        const auto i = static_cast<size_t>(x);
        const long address = y * 320L + x;
        const bool isNow = row[i] == nowRow[i];
        const bool isNext = row[i] == nextRow[i];
        match.Fits = match.Fits && (isNow || isNext);
        match.AllNow = match.AllNow && isNow;
        match.AllNext = match.AllNext && isNext;
        if (isNext && !isNow) {
            match.Least = address + 1;
        }
        if (isNow && !isNext) {
            match.Most = std::min(match.Most, address);
        }
    }
    return match;
}

// The frame among `first` ... `last` that `snapshot` shows.
Shown Classify(const host::Picture& snapshot, int first, int last, int swingFrames)
{
    for (int frame = first; frame <= last; ++frame) {
        const auto now = FramePicture(frame, swingFrames);
        const auto next = FramePicture(frame + 1, swingFrames);
        long copied = -1;  // the least copy address that fits the lines so far
        bool fits = true;
        bool whole = true;
        bool wholeNext = true;
        for (int y = 0; y < 200 && fits; ++y) {
            const LineMatch line = MatchLine(snapshot, now, next, y);
            copied = std::max(copied, line.Least);
            fits = line.Fits && copied <= line.Most;
            whole = whole && line.AllNow;
            wholeNext = wholeNext && line.AllNext;
        }
        if (whole || (fits && !wholeNext)) {
            return {true, frame, whole};
        }
    }
    return {};
}

bool IsGraphics(const std::optional<host::Picture>& picture)
{
    return picture && picture->Width == 640;
}

// The run's mode 13h snapshots from the cleared screen (frame -1) on; the
// snapshot of the mode switch itself is torn with the text screen before it.
std::vector<host::Picture> GraphicsSnapshots(const ProgramRun& run, int lastSnapshot)
{
    int snapshot = 0;
    while (snapshot < 10 && !(IsGraphics(run.Frame(snapshot)) && Classify(*run.Frame(snapshot), -1, -1, 1).Whole)) {
        ++snapshot;
    }
    std::vector<host::Picture> snapshots;
    for (; snapshot <= lastSnapshot && IsGraphics(run.Frame(snapshot)); ++snapshot) {
        snapshots.push_back(*run.Frame(snapshot));
    }
    return snapshots;
}

// Every snapshot in turn as one of the run's frames, whole or torn.
struct Followed {
    int Unmatched = -1;  // the first snapshot that shows no frame of the run
    int Last = -1;       // the frame the last snapshot shows
    std::set<int> Whole;
};

Followed Follow(const std::vector<host::Picture>& snapshots, int swingFrames)
{
    const int frames = test::intro_model::OpeningFrames + swingFrames + test::intro_model::ClosingFrames;
    Followed followed;
    for (size_t i = 0; i < snapshots.size(); ++i) {
        const Shown shown = Classify(snapshots[i], followed.Last, frames - 1, swingFrames);
        if (!shown.Found) {
            followed.Unmatched = static_cast<int>(i);
            return followed;
        }
        followed.Last = shown.Frame;
        if (shown.Whole) {
            followed.Whole.insert(shown.Frame);
        }
    }
    return followed;
}

// On a 386SX an unpaced frame outlasts a refresh, so every frame shows whole;
// no snapshot may show anything but the run's frames, in order.
void ExpectEveryFrameInOrder(const std::vector<host::Picture>& snapshots, int swingFrames)
{
    const int frames = test::intro_model::OpeningFrames + swingFrames + test::intro_model::ClosingFrames;
    const Followed followed = Follow(snapshots, swingFrames);
    ASSERT_EQ(followed.Unmatched, -1) << "snapshot " << followed.Unmatched << " after frame " << followed.Last;
    EXPECT_EQ(followed.Last, frames - 1) << "the last picture should be the closing's single balls";
    for (int f = 0; f < frames; ++f) {
        EXPECT_TRUE(followed.Whole.contains(f)) << "frame " << f << " never shows whole";
    }
}

// A key waiting from the start ends the swing after its first frame (s = 14),
// so the run is 8 + 10 opening frames, one swing frame and 10 + 8 closing
// frames: 37.
TEST(IntroRun, SlowMachineShowsEveryFrameOfThePhaseTableInOrder)
{
    const ProgramRun run = RunIntro(
        "slow", {{"PC_SPEED", "386sx"}, {"PC_KEYS", "0:Space"}, {"PC_SNAPSHOTS", FrameRange(0, 120) + ",exit"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const std::vector<host::Picture> snapshots = GraphicsSnapshots(run, 120);
    ASSERT_FALSE(snapshots.empty());
    ASSERT_FALSE(IsGraphics(run.Frame(120))) << "the run should have left mode 13h";
    static_assert(test::intro_model::OpeningFrames + 1 + test::intro_model::ClosingFrames == 37);
    ExpectEveryFrameInOrder(snapshots, 1);
}

// A key in the middle of a sweep: the closing starts from the fully spread,
// unmirrored logo at origin 100 wherever the swing was. How many swing
// frames ran follows from the last picture, the closing's single balls.
TEST(IntroRun, KeyInMidSweepStartsTheClosingFromFullSpread)
{
    const ProgramRun run = RunIntro(
        "mid-sweep", {{"PC_SPEED", "386sx"}, {"PC_KEYS", "70:Space"}, {"PC_SNAPSHOTS", FrameRange(0, 200) + ",exit"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const std::vector<host::Picture> snapshots = GraphicsSnapshots(run, 200);
    ASSERT_FALSE(snapshots.empty());
    ASSERT_FALSE(IsGraphics(run.Frame(200))) << "the run should have left mode 13h";
    int swingFrames = 0;
    for (int s = 1; s <= 100 && swingFrames == 0; ++s) {
        const int last = test::intro_model::OpeningFrames + s + test::intro_model::ClosingFrames - 1;
        if (Classify(snapshots.back(), last, last, s).Whole) {
            swingFrames = s;
        }
    }
    ASSERT_GT(swingFrames, test::intro_model::SweepFrames) << "the key should come in the second sweep or later";
    ASSERT_NE(swingFrames % test::intro_model::SweepFrames, 0) << "the key should end a sweep early";
    ExpectEveryFrameInOrder(snapshots, swingFrames);
}

// The stars this test expects begin and end as the design says they do.
TEST(IntroRun, ExpectedStarsAreTheDesignsStars)
{
    const auto& stars = test::intro_model::Stars();
    ASSERT_EQ(stars.size(), 150u);
    const auto fields = [](const test::intro_model::Star& star) {
        return std::vector<int>{star.X, star.Y, star.Colour, star.Speed};
    };
    EXPECT_EQ(fields(stars[0]), (std::vector<int>{0, 6, 27, 3}));
    EXPECT_EQ(fields(stars[1]), (std::vector<int>{87, 134, 19, 2}));
    EXPECT_EQ(fields(stars[2]), (std::vector<int>{119, 85, 16, 5}));
    EXPECT_EQ(fields(stars[149]), (std::vector<int>{134, 100, 19, 8}));
    EXPECT_EQ(std::count_if(stars.begin(), stars.end(), [](const auto& star) { return star.Colour == 16; }), 11);
}

// Frame 0 and the last: the banner one ball at x 41-48, y 61-68, the logo one
// at x 101-108, y 41-48, whatever the stars.
TEST(IntroRun, OpeningAndClosingStartAndEndAsSingleBalls)
{
    for (int frame : {0, 36}) {
        const auto picture = FramePicture(frame, 1);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const uint8_t colour = picture[static_cast<size_t>(y * 320 + x)];
                const bool inBanner = x >= 41 && x <= 48 && y >= 61 && y <= 68;
                const bool inLogo = x >= 101 && x <= 108 && y >= 41 && y <= 48;
                const bool ball = (colour >= 1 && colour <= 4) || (colour >= 6 && colour <= 9);
                if (ball) {
                    ASSERT_TRUE(inBanner || inLogo) << "frame " << frame << " ball pixel at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(picture[63 * 320 + 43], 4) << "the banner ball's highlight, column 3 row 3";
        EXPECT_EQ(picture[43 * 320 + 103], 9) << "the logo ball's highlight";
    }
    // Fully spread (frame 17: spacing (7, 9)) the banner spans x 76-237, y 70-113.
    const auto spread = FramePicture(17, 1);
    int left = 320, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t colour = spread[static_cast<size_t>(y * 320 + x)];
            if (colour >= 1 && colour <= 4) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(std::vector<int>({left, right, top, bottom}), std::vector<int>({76, 237, 70, 113}));
}

// The swing is paced: from its first frame on, every refresh shows the next
// frame whole, stars moved one step, the logo one step further round, sweep
// after sweep, until the key.
TEST(IntroRun, SwingShowsOneFrameEveryRefreshUntilTheKey)
{
    constexpr int KeyFrame = 60;
    constexpr int NoEndYet = 1000;
    const ProgramRun run = RunIntro(
        "swing", {{"PC_KEYS", std::to_string(KeyFrame) + ":Space"}, {"PC_SNAPSHOTS", FrameRange(0, KeyFrame)}});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    int firstSwing = -1;
    for (int snapshot = 0; snapshot < 10 && firstSwing < 0; ++snapshot) {
        const auto picture = run.Frame(snapshot);
        ASSERT_TRUE(picture) << "snapshot " << snapshot;
        if (!IsGraphics(picture)) {
            continue;
        }
        const Shown shown =
            Classify(*picture, test::intro_model::OpeningFrames, test::intro_model::OpeningFrames, NoEndYet);
        if (shown.Whole) {
            firstSwing = snapshot;
        }
    }
    ASSERT_GE(firstSwing, 0) << "no snapshot shows the swing's first frame (s = 14)";
    for (int snapshot = firstSwing; snapshot < KeyFrame; ++snapshot) {
        const int frame = test::intro_model::OpeningFrames + snapshot - firstSwing;
        const auto picture = run.Frame(snapshot);
        ASSERT_TRUE(picture) << "snapshot " << snapshot;
        const Shown shown = Classify(*picture, frame, frame, NoEndYet);
        EXPECT_TRUE(shown.Whole) << "snapshot " << snapshot << " should be frame " << frame;
    }
}

TEST(IntroRun, KeyEndsTheRunWithTheCreditLineAndExitCodeZero)
{
    ProgramRun run = RunIntro("credit", {{"PC_KEYS", "30:Space"}, {"PC_SNAPSHOTS", "exit"}});
    EXPECT_EQ(run.ExitCode, 0);
    std::vector<std::string> lines = Lines(run.Output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(0, sizeof CreditLine - 1), CreditLine);
    EXPECT_EQ(lines[0].find_first_not_of(' ', sizeof CreditLine - 1), std::string::npos);
    for (size_t row = 1; row < lines.size(); ++row) {
        EXPECT_EQ(lines[row].find_first_not_of(' '), std::string::npos) << "row " << row + 1 << ": " << lines[row];
    }
}

TEST(IntroRun, CtrlBreakActsAfterTheCreditLine)
{
    ProgramRun run = RunIntro("break", {{"PC_KEYS", "30:Ctrl-Break"}});
    EXPECT_EQ(run.ExitCode, 255);
    std::vector<std::string> lines = Lines(run.Output);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, sizeof CreditLine - 1), CreditLine);
    EXPECT_EQ(lines[1].substr(0, 3), "^C ");
}

// Frame 0 is before the program has handlers of its own: the system acts on
// the break as the program starts, before the animation and the credit.
TEST(IntroRun, CtrlBreakBeforeTheStartEndsItBeforeItsFirstStep)
{
    ProgramRun run = RunIntro("break-at-start", {{"PC_KEYS", "0:Ctrl-Break"}});
    EXPECT_EQ(run.ExitCode, 255);
    std::vector<std::string> lines = Lines(run.Output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(0, 3), "^C ");
    EXPECT_EQ(run.Output.find("TREM"), std::string::npos) << run.Output;
}

TEST(IntroRun, TooLittleMemoryIsRuntimeError203InGraphicsMode)
{
    ProgramRun run = RunIntro("memory", {{"PC_MEMORY", "64"}, {"PC_SNAPSHOTS", "exit"}});
    EXPECT_EQ(run.ExitCode, 203);
    // DOS ends the line in CR LF; a file gets a Linux line end.
    EXPECT_EQ(run.Output.rfind("Runtime error 203 at AllocBackBuffer.\n", 0), 0u) << run.Output;
    // The display stays in mode 13h, cleared by the mode switch: no frame was shown.
    std::optional<host::Picture> exitPicture = host::ReadPng(run.Folder / "frame-exit.png");
    ASSERT_TRUE(exitPicture.has_value());
    EXPECT_EQ(exitPicture->Width, 640);
    EXPECT_EQ(exitPicture->Height, 400);
    EXPECT_TRUE(std::all_of(exitPicture->Dots.begin(), exitPicture->Dots.end(), [](uint32_t dot) { return dot == 0; }));
}

}  // namespace
