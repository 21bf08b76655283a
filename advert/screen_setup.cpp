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
    WriteIndexed(VgaPort::SequencerIndex, SequencerRegister::MapMask, access.MapMask);
    WriteIndexed(VgaPort::SequencerIndex, SequencerRegister::MemoryMode, access.MemoryMode);
    WriteIndexed(VgaPort::GraphicsIndex, GraphicsRegister::ReadMapSelect, access.ReadMap);
    WriteIndexed(VgaPort::GraphicsIndex, GraphicsRegister::Mode, access.GraphicsMode);
    WriteIndexed(VgaPort::GraphicsIndex, GraphicsRegister::Miscellaneous, access.Miscellaneous);
}

// sin(2 pi i / 255) for i = 0-255 in units of 1/16384, worked out by the
// compiler from a Taylor series in 2^-30 fixed point, so that the program
// itself needs neither floating point nor 64-bit arithmetic.
constexpr int32_t SineOne = 16384;
constexpr int64_t FixedOne = int64_t{1} << 30;
constexpr int64_t FixedPi = 3373259426;  // pi x 2^30

constexpr int64_t FixedSine(int64_t x)  // x within -pi/2 to pi/2
{
    const int64_t square = (x * x) >> 30;
    int64_t term = x;
    int64_t sum = x;
    for (int64_t n = 1; n <= 7; ++n) {
        term = -((term * square) >> 30) / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

struct SineTable {
    int16_t Values[256];
};

constexpr SineTable MakeSineTable()
{
    SineTable table{};
    for (int64_t i = 0; i < 256; ++i) {
        int64_t angle = 2 * FixedPi * i / 255;
        if (angle > FixedPi) {
            angle -= 2 * FixedPi;
        }
        if (angle > FixedPi / 2) {
            angle = FixedPi - angle;
        } else if (angle < -FixedPi / 2) {
            angle = -FixedPi - angle;
        }
        const int64_t sine = FixedSine(angle) * SineOne;
        table.Values[i] = static_cast<int16_t>((sine + (sine < 0 ? -FixedOne / 2 : FixedOne / 2)) / FixedOne);
    }
    return table;
}

constexpr SineTable SineWave = MakeSineTable();
static_assert(SineWave.Values[0] == 0 && SineWave.Values[64] == SineOne && SineWave.Values[191] == -SineOne);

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
    const int32_t product = static_cast<int32_t>(amplitude) * SineWave.Values[index];
    const int32_t magnitude = ((product < 0 ? -product : product) + SineOne / 2) / SineOne;
    return static_cast<int16_t>(product < 0 ? -magnitude : magnitude);
}

void BuildPositionTable()
{
    for (uint16_t i = 0; i < 256; ++i) {
        PositionTable[i] =
            static_cast<uint16_t>(ScrollerBaseline + RoundedSine(WaveAmplitude, static_cast<uint8_t>(i)));
    }
}
