#include "advert/screen_setup.h"

#include "machine/console.h"
#include "machine/vga.h"

uint16_t VideoSegment = ColourTextSegment;
FarPointer FontPointer;
uint16_t PositionTable[256];

namespace {

constexpr uint16_t Colour80x50 = 0x0103;  // mode 3 with the 8x8 font
constexpr uint8_t DashGlyphBase = 128;

void WriteIndexed(uint16_t indexPort, uint8_t index, uint8_t value)
{
    Out8(indexPort, index);
    Out8(static_cast<uint16_t>(indexPort + 1), value);
}

// Sequencer and graphics controller settings that put plane 2, the font
// plane, at A000h, and the ones that give text mode back its memory.
struct PlaneAccess {
    uint8_t MapMask;
    uint8_t MemoryMode;
    uint8_t ReadMap;
    uint8_t GraphicsMode;
    uint8_t Miscellaneous;
};
constexpr PlaneAccess FontPlane{0x04, 0x07, 0x02, 0x00, 0x00};
constexpr PlaneAccess TextPlanes{0x03, 0x03, 0x00, 0x10, 0x0E};

void SelectPlanes(const PlaneAccess& access)
{
    WriteIndexed(VgaPort::SequencerIndex, 2, access.MapMask);
    WriteIndexed(VgaPort::SequencerIndex, 4, access.MemoryMode);
    WriteIndexed(VgaPort::GraphicsIndex, 4, access.ReadMap);
    WriteIndexed(VgaPort::GraphicsIndex, 5, access.GraphicsMode);
    WriteIndexed(VgaPort::GraphicsIndex, 6, access.Miscellaneous);
}

}  // namespace

void SetUpScreen()
{
    // A monochrome start points the scroller at B000h; it then writes the
    // colour text memory as well, which is what the 80x50 screen shows.
    const bool monochrome = (CurrentModeValue() & 0xFF) == VideoMode::Monochrome80x25;
    VideoSegment = monochrome ? MonochromeTextSegment : ColourTextSegment;
    SetTextMode(Colour80x50);
    SetTextColour(0);
    ClearScreen();
    MoveCursor(3, 50);
    for (uint8_t row = 0; row < 8; ++row) {
        uint8_t glyph[8] = {};
        glyph[row] = 0x03;
        UploadGlyph(static_cast<uint8_t>(DashGlyphBase + row), glyph);
    }
}

void UploadGlyph(uint8_t code, const uint8_t glyph[8])
{
    DisableInterrupts();
    SelectPlanes(FontPlane);
    // Each code has a 32-byte slot in plane 2; the 8x8 font uses its first 8.
    CopyToFar(FarPointer{GraphicsSegment, static_cast<uint16_t>(code * 32)}, glyph, 8);
    SelectPlanes(TextPlanes);
    EnableInterrupts();
}

void GetFontPointer()
{
    FontPointer = BiosGetFontPointer(FontPointer8x8::Int43);
}

int16_t RoundedSine(int16_t amplitude, uint8_t index)
{
    // Bhaskara's rational sine on t = 2 x index, half a wave being 255 steps:
    // sin(pi t / 255) ~ 16 t (255 - t) / (5 x 255^2 - 4 t (255 - t)).
    int32_t t = 2 * static_cast<int32_t>(index);
    const bool negative = t > 255;
    if (negative) {
        t -= 255;
    }
    const int32_t product = t * (255 - t);
    const int32_t numerator = 16 * product * (amplitude < 0 ? -amplitude : amplitude);
    const int32_t denominator = 5 * 255 * 255 - 4 * product;
    const int16_t magnitude = static_cast<int16_t>((2 * numerator + denominator) / (2 * denominator));
    return ((amplitude < 0) != negative) ? static_cast<int16_t>(-magnitude) : magnitude;
}

void BuildPositionTable()
{
    for (uint16_t i = 0; i < 256; ++i) {
        PositionTable[i] = static_cast<uint16_t>(ScrollerBaseline + RoundedSine(WaveAmplitude, static_cast<uint8_t>(i)));
    }
}
