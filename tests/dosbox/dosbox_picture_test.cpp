// ADVERT and INTRO stopped at the same points in DOSBox and on the host's
// emulated PC: the picture drawn from DOSBox's VGA state (video memory, font,
// registers, DAC) equals the host's exit snapshot dot for dot.
//
// The two ROM fonts are not the same everywhere: DOSBox carries its VGA
// BIOS's glyphs, the host free fonts from fonts-pc. DOSBox's 8x16 font holds
// the 9-dot designs (M, T, W, 0, ...) itself and it has no alternates, so in
// the 16-line text mode both show the same glyphs except DOSBox's Greek
// letters E0h-EEh, which are not the IBM design; its 8x8 font differs in a few
// glyphs (2, S, ;, some symbols and Greek letters). Where the dump's font
// plane holds one of those DOSBox ROM glyphs, the host's glyph as its mode set
// loads it takes its place; every other glyph is compared as it is.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "machine/host/capture/png_image.h"
#include "machine/host/pc/memory/rom_font.h"
#include "machine/host/pc/render/text_geometry.h"
#include "machine/vga.h"
#include "tests/support/test_pc.h"
#include "tests/dosbox/dosbox_run.h"
#include "tests/support/child_process.h"
#include "tests/dosbox/tools/vga_dump_reader.h"

namespace test {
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
    const test::ProcessSetup setup{{},
                                   {{"PC_DISPLAY", "none"},
                                    {"PC_SNAPSHOTS", "exit"},
                                    {"PC_OUT", folder.string()},
                                    {"PC_KEYS", stop.HostKeys},
                                    {"PC_STOP_AFTER", "20000"}},
                                   "/dev/null"};
    if (test::RunProcess({stop.HostProgram, stop.Stop}, setup).ExitCode != stop.ExitCode) {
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
constexpr size_t FirstGreekLetter = 0xE0;
constexpr size_t LastGreekLetter = 0xEE;

// The glyphs the host's video BIOS puts into plane 2 for a text mode of
// 16-line (mode 3) or 8-line (mode 3 and the 8x8 font) characters.
std::vector<uint8_t> HostTextModeGlyphs(size_t height)
{
    test::TestPc pc;
    BiosSetVideoMode(VideoMode::Colour80x25);
    if (height == 8) {
        BiosLoad8x8Font();
    }
    std::vector<uint8_t> glyphs(256 * height);
    for (size_t code = 0; code < 256; ++code) {
        for (size_t row = 0; row < height; ++row) {
            glyphs[code * height + row] = pc.PlaneByte(2, static_cast<uint16_t>(code * GlyphSlotBytes + row));
        }
    }
    return glyphs;
}

void UseHostRomGlyphs(VgaDumpFile& dump)
{
    host::VgaState& vga = dump.Vga;
    if (host::IsGraphicsMode(vga)) {
        return;
    }
    const size_t height = (vga.Crtc[CrtcRegister::MaximumScanLine] & 0x1F) + 1;
    size_t first = 0;
    size_t last = 255;
    const uint8_t* dosbox = nullptr;
    if (height == 8) {
        dosbox = &dump.VideoRom[DosboxRomFont8x8];
    } else if (height == 16) {
        dosbox = &dump.VideoRom[DosboxRomFont8x16];
        first = FirstGreekLetter;
        last = LastGreekLetter;
    } else {
        return;
    }
    const std::vector<uint8_t> hostGlyphs = HostTextModeGlyphs(height);
    for (size_t code = first; code <= last; ++code) {
        uint8_t* glyph = &vga.Planes[2][code * GlyphSlotBytes];
        if (std::equal(glyph, glyph + height, dosbox + code * height)) {
            std::copy_n(&hostGlyphs[code * height], height, glyph);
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
        const host::Picture dosbox = host::EveryDisplayedDot(RenderVgaDump(dump->Vga, frame));
        same = same ||
               (dosbox.Width == expected->Width && dosbox.Height == expected->Height && dosbox.Dots == expected->Dots);
    }
    if (!same) {
        host::WritePng(RenderVgaDump(dump->Vga, 0), drive.Root() / "dosbox.png");
    }
    EXPECT_TRUE(same) << "compare " << (drive.Root() / "dosbox.png") << " with " << (drive.Root() / "frame-exit.png")
                      << " (DOSBOX_KEEP=1 keeps them)";
}

INSTANTIATE_TEST_SUITE_P(StopPoints, DosboxPictureTest, testing::ValuesIn(StopPoints),
                         [](const testing::TestParamInfo<StopPoint>& info) { return info.param.Name; });

// All 256 glyphs of the 16-line text mode, not only those on the screen: the
// 9-dot designs DOSBox's 8x16 font holds are the host's alternates.
TEST(DosboxTextFont, EqualsTheHostsNineDotGlyphsOutsideTheGreekLetters)
{
    DosDrive drive;
    drive.AddProgram("ADVSTOP.COM");
    ASSERT_TRUE(drive.Run({"ADVSTOP.COM title"}));
    auto dump = drive.Dump();
    ASSERT_TRUE(dump);
    ASSERT_EQ((dump->Vga.Crtc[CrtcRegister::MaximumScanLine] & 0x1F) + 1, 16);
    const std::vector<uint8_t> hostGlyphs = HostTextModeGlyphs(16);
    for (size_t code = 0; code < 256; ++code) {
        if (code >= FirstGreekLetter && code <= LastGreekLetter) {
            continue;
        }
        const uint8_t* glyph = &dump->Vga.Planes[2][code * GlyphSlotBytes];
        EXPECT_TRUE(std::equal(glyph, glyph + 16, &hostGlyphs[code * 16])) << "code " << std::hex << code;
    }
}

}  // namespace
}  // namespace test
