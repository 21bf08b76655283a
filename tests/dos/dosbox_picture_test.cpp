// ADVERT and INTRO stopped at the same points in DOSBox and on the host's
// emulated PC: the picture drawn from DOSBox's VGA state (video memory, font,
// registers, DAC) equals the host's exit snapshot dot for dot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "machine/host/png_image.h"
#include "tests/dos/dosbox_run.h"
#include "tests/dos/tools/vga_dump_reader.h"

namespace dostest {
namespace {

struct StopPoint {
    const char* Name;
    const char* DosProgram;
    const char* HostProgram;
    const char* Stop;
    const char* HostKeys;  // the key the DOS build queues itself
};

const StopPoint StopPoints[] = {
    {"AdvertPicture", "ADVSTOP.COM", ADVERT_STOPS, "picture", ""},
    {"AdvertTitle", "ADVSTOP.COM", ADVERT_STOPS, "title", "1:Space"},
    {"IntroOpening", "INTSTOP.COM", INTRO_STOPS, "opening", ""},
    {"IntroSwing", "INTSTOP.COM", INTRO_STOPS, "swing", ""},
};

// The blink phases a snapshot can fall on: cursor on or off, blinking
// characters shown or not. Mode 13h has none, and any of them draws the same.
constexpr uint64_t BlinkPhaseFrames[] = {0, 8, 16, 24};

std::optional<host::Picture> HostSnapshot(const StopPoint& stop, const std::filesystem::path& folder)
{
    std::string command = "PC_DISPLAY=none PC_SNAPSHOTS=exit PC_OUT='" + folder.string() + "' PC_KEYS='" +
                          stop.HostKeys + "' PC_STOP_AFTER=20000 '" + stop.HostProgram + "' " + stop.Stop +
                          " > /dev/null";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    return host::ReadPng(folder / "frame-exit.png");
}

class DosboxPictureTest : public testing::TestWithParam<StopPoint> {};

TEST_P(DosboxPictureTest, DosboxShowsWhatTheHostShows)
{
    const StopPoint& stop = GetParam();
    DosDrive drive;
    drive.AddProgram(stop.DosProgram);
    ASSERT_TRUE(drive.Run({std::string(stop.DosProgram) + " " + stop.Stop}));
    EXPECT_EQ(drive.ExitCode(), 0);
    auto dump = drive.Dump();
    ASSERT_TRUE(dump);
    auto expected = HostSnapshot(stop, drive.Root());
    ASSERT_TRUE(expected);

    bool same = false;
    for (uint64_t frame : BlinkPhaseFrames) {
        host::Picture dosbox = RenderVgaDump(*dump, frame);
        same = same || (dosbox.Width == expected->Width && dosbox.Height == expected->Height &&
                        dosbox.Dots == expected->Dots);
    }
    if (!same) {
        host::WritePng(RenderVgaDump(*dump, 0), drive.Root() / "dosbox.png");
    }
    EXPECT_TRUE(same) << "compare " << (drive.Root() / "dosbox.png") << " with "
                      << (drive.Root() / "frame-exit.png") << " (DOSBOX_KEEP=1 keeps them)";
}

INSTANTIATE_TEST_SUITE_P(StopPoints, DosboxPictureTest, testing::ValuesIn(StopPoints),
                         [](const testing::TestParamInfo<StopPoint>& info) { return info.param.Name; });

}  // namespace
}  // namespace dostest
