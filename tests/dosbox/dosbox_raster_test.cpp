// The title's raster pass in DOSBox's window (Xvfb, machine=vgaonly): every
// scanline shows colour 1 in the brightness the host's emulated PC shows on
// it. DOSBox changes a text mode's colours only every second scanline, so a
// band edge may fall one line off; and its window's colours, through SDL and
// Xvfb, can be one 6-bit step below the DAC's. Neighbouring bands are three
// steps apart, so neither blurs which band a line shows.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machine/host/capture/png_image.h"
#include "tests/dosbox/dosbox_run.h"
#include "tests/support/child_process.h"

namespace test {
namespace {

constexpr int HostSnapshotFrame = 3000;   // long after the pass runs for ever
constexpr int LongestStartSeconds = 120;  // until the pass runs, on a loaded machine

// Per scanline, the one colour other than black (6-bit, as the DAC held it),
// or nothing on lines without lit dots.
std::vector<std::optional<uint32_t>> LineColours(const host::Picture& picture)
{
    std::vector<std::optional<uint32_t>> lines;
    for (int y = 0; y < picture.Height; ++y) {
        std::set<uint32_t> colours;
        for (int x = 0; x < picture.Width; ++x) {
            uint32_t dot = picture.At(x, y);
            if (dot != 0) {
                colours.insert(dot >> 2 & 0x3F3F3F);
            }
        }
        lines.push_back(colours.size() == 1 ? std::optional<uint32_t>(*colours.begin()) : std::nullopt);
    }
    return lines;
}

std::optional<host::Picture> HostRaster(const std::filesystem::path& folder)
{
    std::string frame = std::to_string(HostSnapshotFrame);
    test::RunProcess({ADVERT_STOPS, "raster"}, {{},
                                                {{"PC_DISPLAY", "none"},
                                                 {"PC_KEYS", "1:Space"},
                                                 {"PC_SNAPSHOTS", frame},
                                                 {"PC_STOP_AFTER", frame + "5"},
                                                 {"PC_OUT", folder.string()}}});
    return host::ReadPng(folder / ("frame-00" + frame + ".png"));
}

std::optional<host::Picture> DosboxRaster(DosDrive& drive)
{
    drive.AddProgram("ADVSTOP.COM");
    drive.WriteBatch({"ADVSTOP.COM raster"});
    const std::filesystem::path grab = drive.Root() / "window.png";
    const test::ProcessResult run =
        test::RunProcess({WITH_XVFB, "-screen", "0", "1024x768x24", "--", GRAB_DOSBOX_WINDOW, drive.Root().string(),
                          "STOP.ON", grab.string(), WINDOW_GRAB, std::to_string(LongestStartSeconds)});
    std::optional<host::Picture> picture = host::ReadPng(grab);
    if (!picture) {
        ADD_FAILURE() << "no grab of DOSBox's window (exit code " << run.ExitCode << "):\n" << run.Output;
    }
    return picture;
}

bool CloseColours(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        int difference = static_cast<int>(a >> shift & 0x3F) - static_cast<int>(b >> shift & 0x3F);
        if (difference < -1 || difference > 1) {
            return false;
        }
    }
    return true;
}

TEST(DosboxRasterTest, BandsFallOnTheHostsScanlines)
{
    DosDrive drive;
    auto host = HostRaster(drive.Root());
    ASSERT_TRUE(host);
    auto dosbox = DosboxRaster(drive);
    ASSERT_TRUE(dosbox);
    ASSERT_EQ(dosbox->Width, host->Width);
    ASSERT_EQ(dosbox->Height, host->Height);

    auto expected = LineColours(*host);
    auto found = LineColours(*dosbox);
    std::set<uint32_t> bands;
    int compared = 0;
    for (size_t y = 0; y < expected.size(); ++y) {
        if (!expected[y] || !found[y]) {
            continue;
        }
        ++compared;
        bands.insert(*expected[y]);
        bool near = false;
        for (size_t line = y == 0 ? 0 : y - 1; line <= y + 1 && line < expected.size(); ++line) {
            near = near || (expected[line] && CloseColours(*found[y], *expected[line]));
        }
        EXPECT_TRUE(near) << "scanline " << y << ": DOSBox " << std::hex << *found[y] << ", host " << *expected[y];
    }
    EXPECT_GE(compared, 40);
    EXPECT_GE(bands.size(), 3u) << "the title shows too few bands to compare";
}

}  // namespace
}  // namespace test
