// The beam: Input Status 1 in virtual time, frames, and where drawing happens.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_pc.h"
#include "machine/host/pc/time/virtual_time.h"
#include "machine/pc.h"
#include "machine/vga.h"

namespace {

using host::TicksPerCharacterClock;
using host::TicksPerFrame;
using host::TicksPerLine;

// The status port's new value and the beam position at which a poll first saw it.
struct Change {
    int Line;
    uint64_t InLine;  // ticks into the line
    uint8_t Value;
};

// A tight poll sees each change within a few character clocks.
bool SeenJustAfter(const Change& change, int clock)
{
    // Gives how far past the expected clock the change was seen, wrapped to one line; adding
    // TicksPerLine first keeps the unsigned subtraction from going below 0. With 128 ticks a
    // clock, clock 80 is tick 10240: a change seen at 10300 is 60 ticks late and passes, while one
    // seen at 10200 comes out almost a whole line late and fails.
    uint64_t late = (change.InLine + TicksPerLine - clock * TicksPerCharacterClock) % TicksPerLine;
    return late < 4 * TicksPerCharacterClock;
}

// Every change of the status port's value over one whole frame, from the
// start of frame 1 to the start of frame 2, as a tight polling loop sees it.
std::vector<Change> StatusChangesOverOneFrame(test::TestPc& pc)
{
    while (pc.FramesCompleted() == 0) {
        (void)In8(VgaPort::InputStatus1);
    }
    while ((In8(VgaPort::InputStatus1) & InputStatus::DisplayInactive) != 0) {
    }
    std::vector<Change> changes{{0, 0, 0}};
    for (;;) {
        uint64_t inFrame = pc.MachineTicks() % TicksPerFrame;  // the read samples as it starts
        uint8_t value = In8(VgaPort::InputStatus1);
        if (value == changes.back().Value) {
            continue;
        }
        Change change{static_cast<int>(inFrame / TicksPerLine), inFrame % TicksPerLine, value};
        if (change.Value == 0 && change.Line == 0 && SeenJustAfter(change, 0)) {
            return changes;
        }
        changes.push_back(change);
    }
}

TEST(InputStatus, Bit0PulsesOnceALineAndStaysOnThroughTheVerticalInterval)
{
    test::TestPc pc;
    std::vector<Change> changes = StatusChangesOverOneFrame(pc);
    int rises = 0;
    for (size_t i = 1; i < changes.size(); ++i) {
        const Change& change = changes[i];
        bool rise = (changes[i - 1].Value & InputStatus::DisplayInactive) == 0 &&
                    (change.Value & InputStatus::DisplayInactive) != 0;
        rises += rise ? 1 : 0;
        if (change.Line < 400) {
            // The bit goes on at character clock 80, after the visible part of the line, and off
            // again at clock 98.
            EXPECT_TRUE(SeenJustAfter(change, rise ? 80 : 98)) << "line " << change.Line << " " << change.InLine;
        }
    }
    // 400 horizontal blanks and the start of the vertical interval.
    EXPECT_EQ(rises, 401);
}

TEST(InputStatus, Bit3IsOnForLines412And413Only)
{
    test::TestPc pc;
    std::vector<Change> changes = StatusChangesOverOneFrame(pc);
    std::vector<Change> vertical;
    for (const Change& change : changes) {
        if (change.Line >= 400) {
            vertical.push_back(change);
        }
    }
    // These are the start of the vertical interval and both ends of the retrace; the return to 0
    // belongs to the next frame.
    ASSERT_EQ(vertical.size(), 3u);
    EXPECT_EQ(vertical[0].Line, 400);
    EXPECT_EQ(vertical[0].Value, InputStatus::DisplayInactive);
    EXPECT_EQ(vertical[1].Line, 412);
    EXPECT_EQ(vertical[1].Value, InputStatus::DisplayInactive | InputStatus::VerticalRetrace);
    EXPECT_EQ(vertical[2].Line, 414);
    EXPECT_EQ(vertical[2].Value, InputStatus::DisplayInactive);
}

TEST(InputStatus, ARetraceWaitTakesAFewReadsALine)
{
    test::TestPc pc;
    int reads = 0;
    while ((In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) != 0) {
        ++reads;
    }
    while ((In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) == 0) {
        ++reads;
    }
    // Allows five reads for each of a frame's 449 lines.
    EXPECT_LE(reads, 5 * 449);
    // The remainder is taken first, so this is the line within the frame.
    EXPECT_EQ(pc.MachineTicks() % TicksPerFrame / TicksPerLine, 412u);
}

TEST(Frames, SeventyPassInOneSecondOfMachineTime)
{
    test::TestPc pc;
    uint64_t before = pc.FramesCompleted();
    WaitMilliseconds(1000);
    // The VGA shows slightly more than 70 frames a second, and the fraction left over completes no
    // further one.
    EXPECT_EQ(pc.FramesCompleted() - before, 70u);
}

TEST(Frames, TheRetraceThatEndsFrameNStartsAtItsLine412)
{
    test::TestPc pc;
    while (pc.FramesCompleted() < 3) {
        (void)In8(VgaPort::InputStatus1);
    }
    EXPECT_EQ(pc.MachineTicks(), 2 * TicksPerFrame + 412 * TicksPerLine);
}

TEST(Costs, CopyingAFullGraphicsScreenTakesAboutThreeMilliseconds)
{
    test::TestPc pc;
    BiosSetVideoMode(VideoMode::Graphics320x200);
    uint64_t start = pc.MachineTicks();
    CopyWords({GraphicsSegment, 0}, {0x2000, 0}, 32000);
    // Multiplying before dividing keeps the microseconds that integer division would lose.
    uint64_t micros = (pc.MachineTicks() - start) * 1'000'000 / host::TicksPerSecond;
    // For 32000 words the limits allow roughly 78 to 109 ns a word.
    EXPECT_GE(micros, 2500u);
    EXPECT_LE(micros, 3500u);
}

}  // namespace
