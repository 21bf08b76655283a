// ADVERT and INTRO stopped at the same points in DOSBox and on the host's
// emulated PC: the picture drawn from DOSBox's VGA state (video memory, font,
// registers, DAC) equals the host's exit snapshot dot for dot.
//
// The two ROM fonts are not the same: DOSBox carries its VGA BIOS's glyphs,
// the host a free font from fonts-pc, and they differ in a few glyphs (2, S,
// ;, some symbols and Greek letters). Where the dump's font plane holds
// DOSBox's ROM glyph for a code, the host's ROM glyph takes its place, so the
// pictures are compared on everything the programs and the machines do.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "machine/host/capture/png_image.h"
#include "machine/host/pc/rom_font.h"
#include "machine/host/pc/text_geometry.h"
#include "tests/dosbox/dosbox_run.h"
#include "tests/dosbox/tools/vga_dump_reader.h"

namespace dostest {
namespace {

struct StopPoint {
    const char* Name;
    const char* DosProgram;
    const char* HostProgram;
    const char* Stop;
    const char* HostKeys;  // the key the DOS build queues itself, or one that keeps a headless run going
    int ExitCode;
};

const StopPoint StopPoints[] = {
    {"AdvertPicture", "ADVSTOP.COM", ADVERT_STOPS, "picture", "", 0},
    {"AdvertCtrlBreakDuringTheScroller", "ADVSTOP.COM", ADVERT_STOPS, "break", "1:Ctrl-Break", 255},
    {"AdvertTitle", "ADVSTOP.COM", ADVERT_STOPS, "title", "1:Space", 0},
    {"IntroOpening", "INTSTOP.COM", INTRO_STOPS, "opening", "", 0},
    {"IntroSwing", "INTSTOP.COM", INTRO_STOPS, "swing", "100000:Space", 0},
};

// The blink phases a snapshot can fall on: cursor on or off, blinking
// characters shown or not. Mode 13h has none, and any of them draws the same.
constexpr uint64_t BlinkPhaseFrames[] = {0, 8, 16, 24};

std::optional<host::Picture> HostSnapshot(const StopPoint& stop, const std::filesystem::path& folder)
{
    std::string command = "PC_DISPLAY=none PC_SNAPSHOTS=exit PC_OUT='" + folder.string() + "' PC_KEYS='" +
                          stop.HostKeys + "' PC_STOP_AFTER=20000 '" + stop.HostProgram + "' " + stop.Stop +
                          " > /dev/null";
    int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != stop.ExitCode) {
        return std::nullopt;
    }
    return host::ReadPng(folder / "frame-exit.png");
}

void PrintTo(const StopPoint& stop, std::ostream* out)
{
    *out << stop.Name;
}

// DOSBox's ROM fonts at C000h, as its INT 10h AX=1130h gives them: 8x8 from 0100h, its two
// halves in a row, and 8x16 from 1700h.
constexpr size_t DosboxRomFont8x8 = 0x0100;
constexpr size_t DosboxRomFont8x16 = 0x1700;
constexpr uint32_t GlyphSlotBytes = 32;

void UseHostRomGlyphs(VgaDumpFile& dump)
{
    host::VgaState& vga = dump.Vga;
    if (host::IsGraphicsMode(vga)) {
        return;
    }
    const size_t height = (vga.Crtc[CrtcRegister::MaximumScanLine] & 0x1F) + 1;
    const uint8_t* dosbox = nullptr;
    const uint8_t* hostRom = nullptr;
    if (height == 8) {
        dosbox = &dump.VideoRom[DosboxRomFont8x8];
        hostRom = RomFont8x8;
    } else if (height == 16) {
        dosbox = &dump.VideoRom[DosboxRomFont8x16];
        hostRom = RomFont8x16;
    } else {
        return;
    }
    for (size_t code = 0; code < 256; ++code) {
        uint8_t* glyph = &vga.Planes[2][code * GlyphSlotBytes];
        if (std::equal(glyph, glyph + height, dosbox + code * height)) {
            std::copy_n(hostRom + code * height, height, glyph);
        }
    }
}

class DosboxPictureTest : public testing::TestWithParam<StopPoint> {};

TEST_P(DosboxPictureTest, DosboxShowsWhatTheHostShows)
{
    const StopPoint& stop = GetParam();
    DosDrive drive;
    drive.AddProgram(stop.DosProgram);
    ASSERT_TRUE(drive.Run({std::string(stop.DosProgram) + " " + stop.Stop}));
    EXPECT_EQ(drive.ExitCode(), stop.ExitCode);
    auto dump = drive.Dump();
    ASSERT_TRUE(dump);
    auto expected = HostSnapshot(stop, drive.Root());
    ASSERT_TRUE(expected);
    UseHostRomGlyphs(*dump);

    bool same = false;
    for (uint64_t frame : BlinkPhaseFrames) {
        host::Picture dosbox = RenderVgaDump(dump->Vga, frame);
        same = same || (dosbox.Width == expected->Width && dosbox.Height == expected->Height &&
                        dosbox.Dots == expected->Dots);
    }
    if (!same) {
        host::WritePng(RenderVgaDump(dump->Vga, 0), drive.Root() / "dosbox.png");
    }
    EXPECT_TRUE(same) << "compare " << (drive.Root() / "dosbox.png") << " with "
                      << (drive.Root() / "frame-exit.png") << " (DOSBOX_KEEP=1 keeps them)";
}

INSTANTIATE_TEST_SUITE_P(StopPoints, DosboxPictureTest, testing::ValuesIn(StopPoints),
                         [](const testing::TestParamInfo<StopPoint>& info) { return info.param.Name; });

}  // namespace
}  // namespace dostest
