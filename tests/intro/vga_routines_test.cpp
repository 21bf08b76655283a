/*
 * Checks the palette routines by reading colours back through the DAC ports, and the retrace wait
 * by watching the status port and the count of finished frames. Each test creates its own PC and
 * sets the graphics mode first, which also loads the default colours that some checks compare
 * with. The wait is entered once inside a retrace and once outside, because the two starts must
 * end at different retraces.
 */
#include "intro/vga_routines.h"

#include <gtest/gtest.h>

#include "tests/support/test_pc.h"
#include "machine/pc.h"
#include "machine/vga.h"

namespace {

// Writing the index once is enough: the DAC hands out red, green and blue on successive reads, so
// these three reads must keep their order.
DacColour ReadDac(uint8_t index)
{
    Out8(VgaPort::DacReadIndex, index);
    DacColour colour{};
    colour.Red = In8(VgaPort::DacData);
    colour.Green = In8(VgaPort::DacData);
    colour.Blue = In8(VgaPort::DacData);
    return colour;
}

struct PaletteEntry {
    uint8_t Index;
    DacColour Colour;
};

TEST(IntroPalette, SetsTenEntriesAndLeavesTheDefaultsAbove)
{
    test::TestPc pc;
    SetVideoMode(IntroMode::Graphics);
    // The defaults have to be read before SetIntroPalette runs, or an entry it changed by mistake
    // would be compared with itself.
    const DacColour defaultTen = ReadDac(10);
    const DacColour defaultFifteen = ReadDac(15);
    // If entry 5 were black already, finding it black later would not show that the palette
    // routine writes it.
    ASSERT_NE(ReadDac(5).Red, 0) << "the mode's default entry 5 is magenta";
    SetIntroPalette();
    const PaletteEntry expected[] = {
        {0, {0, 0, 0}},   {1, {0, 0, 30}},  {2, {0, 0, 50}},
        {3, {0, 20, 63}}, {4, {0, 40, 63}}, {5, {0, 0, 0}},  // black, although the mode's default there is magenta
        {6, {30, 0, 0}},  {7, {50, 0, 0}},  {8, {63, 20, 0}},
        {9, {63, 40, 0}}, {10, defaultTen}, {15, defaultFifteen},
    };
    for (const PaletteEntry& entry : expected) {
        SCOPED_TRACE(static_cast<int>(entry.Index));
        DacColour colour = ReadDac(entry.Index);
        EXPECT_EQ(colour.Red, entry.Colour.Red);
        EXPECT_EQ(colour.Green, entry.Colour.Green);
        EXPECT_EQ(colour.Blue, entry.Colour.Blue);
    }
    EXPECT_EQ(defaultFifteen.Red, 63) << "entry 15, the white star, comes from the mode's defaults";
}

TEST(SetDacColour, WritesTheIndexThenRedGreenBlue)
{
    test::TestPc pc;
    SetVideoMode(IntroMode::Graphics);
    // Three different values make swapped components show.
    SetDacColour(200, 1, 2, 3);
    DacColour colour = ReadDac(200);
    EXPECT_EQ(colour.Red, 1);
    EXPECT_EQ(colour.Green, 2);
    EXPECT_EQ(colour.Blue, 3);
}

bool InRetrace()
{
    return (In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) != 0;
}

TEST(WaitRetraceEnd, InsideARetraceWaitsOnlyForItsEnd)
{
    test::TestPc pc;
    SetVideoMode(IntroMode::Graphics);
    // The loop ends because reading the port itself moves machine time on.
    while (!InRetrace()) {
    }
    uint64_t frames = pc.FramesCompleted();
    WaitRetraceEnd();
    // A frame counts as finished when its retrace starts, so waiting out the rest of that retrace
    // adds none.
    EXPECT_EQ(pc.FramesCompleted(), frames);
    EXPECT_FALSE(InRetrace());
}

TEST(WaitRetraceEnd, OutsideARetraceWaitsForTheNextOneToEnd)
{
    test::TestPc pc;
    SetVideoMode(IntroMode::Graphics);
    while (InRetrace()) {
    }
    uint64_t frames = pc.FramesCompleted();
    WaitRetraceEnd();
    // The wait passes the start of one retrace, which adds one frame, and returns at its end.
    EXPECT_EQ(pc.FramesCompleted(), frames + 1);
    EXPECT_FALSE(InRetrace());
    // Called again just past that end, it waits for the retrace after.
    WaitRetraceEnd();
    EXPECT_EQ(pc.FramesCompleted(), frames + 2);
}

}  // namespace
