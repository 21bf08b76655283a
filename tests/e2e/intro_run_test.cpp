// Whole headless runs of the intro executable, checked through their exit
// codes, standard output and PNG snapshots.
#include <gtest/gtest.h>

#include <algorithm>

#include "intro/frame_buffer.h"
#include "intro/renderer.h"
#include "intro/star_field.h"
#include "intro/vga_routines.h"
#include "intro_frames.h"
#include "tests/e2e/program_process.h"
#include "tests/support/test_pc.h"
#include "machine/pc.h"
#include "machine/vga.h"
#include "tests/intro/surface_probe.h"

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

// A headless PC of the test's own, where the intro's renderer draws the balls
// each snapshot should show.
class IntroRunTest : public testing::Test {
protected:
    host::TestPc Pc;

    void SetUp() override { AllocBackBuffer(); }
    void TearDown() override { FreeBackBuffer(); }

    // The colour the DAC of the test's PC gives `index`, as a snapshot holds it.
    uint32_t DacRgb(uint8_t index) const
    {
        DacColour colour = Pc.Dac(index);
        return static_cast<uint32_t>(host::DacTo8Bit(colour.Red)) << 16 | host::DacTo8Bit(colour.Green) << 8 |
               host::DacTo8Bit(colour.Blue);
    }

    std::vector<uint8_t> Drawn(const FrameGeometry& geometry)
    {
        FillFrame(BackBuffer, 0);
        DrawBanner(geometry.Banner.Columns, geometry.Banner.Rows, BannerXOrigin, BannerYOrigin, BackBuffer);
        DrawLogo(geometry.Logo.Columns, geometry.Logo.Rows, geometry.LogoX, LogoYOrigin, BackBuffer);
        return ReadSurface(BackBuffer);
    }

    // For each frame first..last: the index of the geometry whose balls it
    // shows whole, -1 for none (a torn frame, or not a frame of the intro).
    std::vector<int> GeometriesShown(const ProgramRun& run, int first, int last,
                                     const std::vector<FrameGeometry>& geometries)
    {
        std::vector<std::vector<uint8_t>> layers;
        for (const FrameGeometry& geometry : geometries) {
            layers.push_back(Drawn(geometry));
        }
        std::vector<int> shown;
        for (int frame = first; frame <= last; ++frame) {
            std::optional<host::Picture> picture = run.Frame(frame);
            int match = -1;
            if (picture && picture->Width == 640) {
                std::vector<uint8_t> balls = BallLayer(*picture);
                auto found = std::find(layers.begin(), layers.end(), balls);
                match = found == layers.end() ? -1 : static_cast<int>(found - layers.begin());
            }
            shown.push_back(match);
        }
        return shown;
    }
};

// Consecutive repeats and frames of no geometry taken out.
std::vector<int> Collapsed(const std::vector<int>& shown)
{
    std::vector<int> collapsed;
    for (int index : shown) {
        if (index >= 0 && (collapsed.empty() || collapsed.back() != index)) {
            collapsed.push_back(index);
        }
    }
    return collapsed;
}

TEST_F(IntroRunTest, SlowMachineShowsEveryOpeningAndClosingFrameInOrder)
{
    // On a 386SX an unpaced frame outlasts a refresh, so each shows whole at
    // least once; the key comes during the swing.
    ProgramRun run = RunIntro("slow", {{"PC_SPEED", "386sx"}, {"PC_KEYS", "45:Space"},
                                     {"PC_SNAPSHOTS", FrameRange(0, 110) + ",exit"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;

    std::vector<FrameGeometry> geometries = OpeningGeometries();
    const int fullSpread = static_cast<int>(geometries.size()) - 1;
    std::vector<int> seen = Collapsed(GeometriesShown(run, 0, 110, geometries));
    std::vector<int> expected;
    for (int i = 0; i <= fullSpread; ++i) {
        expected.push_back(i);
    }
    for (int i = fullSpread - 1; i >= 0; --i) {
        expected.push_back(i);
    }
    // The swing passes through full spread too; between the two halves only
    // that geometry may show.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(run.Frame(110), std::nullopt) << "the run should have ended by frame 110";
}

TEST_F(IntroRunTest, FirstFrameShowsBothBallsOverTheFirstStars)
{
    ProgramRun run = RunIntro("first", {{"PC_SPEED", "386sx"}, {"PC_KEYS", "40:Space"},
                                      {"PC_SNAPSHOTS", FrameRange(0, 12)}});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    std::vector<int> shown = GeometriesShown(run, 0, 12, OpeningGeometries());
    auto first = std::find(shown.begin(), shown.end(), 0);
    ASSERT_NE(first, shown.end()) << "no frame shows the opening's first geometry whole";
    host::Picture picture = *run.Frame(static_cast<int>(first - shown.begin()));

    // The picture the first frame should be: the stars where InitStars put
    // them, in the mode's default greys, the two balls over them.
    SetVideoMode(IntroMode::Graphics);
    RandomState = 0;
    InitStars();
    std::vector<uint8_t> expected(64000, 0);
    for (const Star& star : Stars) {
        expected[star.Y * 320 + star.X] = star.Colour;
    }
    std::vector<uint8_t> balls = Drawn(OpeningGeometries()[0]);
    for (size_t i = 0; i < balls.size(); ++i) {
        if (balls[i] != 0) {
            expected[i] = balls[i];
        }
    }
    SetIntroPalette();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            uint8_t index = expected[y * 320 + x];
            ASSERT_EQ(picture.At(2 * x, 2 * y), DacRgb(index)) << x << "," << y << " colour " << int(index);
        }
    }
}

TEST_F(IntroRunTest, SwingTurnsTheLogoOneStepEveryRefreshUntilTheKey)
{
    constexpr int KeyFrame = 60;
    ProgramRun run = RunIntro("swing", {{"PC_KEYS", std::to_string(KeyFrame) + ":Space"},
                                      {"PC_SNAPSHOTS", FrameRange(0, KeyFrame + 20) + ",exit"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    std::vector<FrameGeometry> swing = SwingGeometries();
    std::vector<int> shown = GeometriesShown(run, 0, KeyFrame + 20, swing);

    // The first mirrored frame (s = 14), then one step a frame, sweep after sweep.
    auto mirrored = std::find(shown.begin(), shown.end(), 0);
    ASSERT_NE(mirrored, shown.end()) << "no frame shows the mirrored logo of s = 14";
    int firstSwingFrame = static_cast<int>(mirrored - shown.begin());
    EXPECT_LT(firstSwingFrame, 10) << "the unpaced opening should take a few refreshes";
    // Frame N is drawn before the retrace at which N's key arrives.
    for (int frame = firstSwingFrame; frame < KeyFrame; ++frame) {
        EXPECT_EQ(shown[frame], (frame - firstSwingFrame) % SwingSteps) << "frame " << frame;
    }
    // After the key the swing is over: only full spread, where the closing starts, may show.
    const int fullSpread = SwingSteps - 1;
    for (int frame = KeyFrame + 1; frame <= KeyFrame + 20; ++frame) {
        EXPECT_TRUE(shown[frame] == -1 || shown[frame] == fullSpread) << "frame " << frame;
    }
}

TEST_F(IntroRunTest, KeyEndsTheRunWithTheCreditLineAndExitCodeZero)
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

TEST_F(IntroRunTest, CtrlBreakActsAfterTheCreditLine)
{
    ProgramRun run = RunIntro("break", {{"PC_KEYS", "30:Ctrl-Break"}});
    EXPECT_EQ(run.ExitCode, 255);
    std::vector<std::string> lines = Lines(run.Output);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, sizeof CreditLine - 1), CreditLine);
    EXPECT_EQ(lines[1].substr(0, 3), "^C ");
}

TEST_F(IntroRunTest, TooLittleMemoryIsRuntimeError203InGraphicsMode)
{
    ProgramRun run = RunIntro("memory", {{"PC_MEMORY", "64"}, {"PC_SNAPSHOTS", "exit"}});
    EXPECT_EQ(run.ExitCode, 203);
    EXPECT_EQ(run.Output.rfind("Runtime error 203 at AllocBackBuffer.\r\n", 0), 0u) << run.Output;
    // The display stays in mode 13h, cleared by the mode switch: no frame was shown.
    std::optional<host::Picture> exitPicture = host::ReadPng(run.Folder / "frame-exit.png");
    ASSERT_TRUE(exitPicture.has_value());
    EXPECT_EQ(exitPicture->Width, 640);
    EXPECT_EQ(exitPicture->Height, 400);
    EXPECT_TRUE(std::all_of(exitPicture->Dots.begin(), exitPicture->Dots.end(), [](uint32_t dot) { return dot == 0; }));
}

}  // namespace
