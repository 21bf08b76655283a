/*
 * Passes the message through an 80 x 8 bitmap of dots, one pixel column a frame, and shows each
 * lit dot as a text cell. Erase works from the cell offsets that Draw stored a frame earlier, so
 * it has to run before Draw replaces them. FontPointer and PositionTable must be filled before
 * RunScroller starts.
 */
#include "advert/scroller.h"

#include "advert/palette.h"
#include "advert/screen_setup.h"
#include "machine/console.h"
#include "machine/vga.h"

constexpr ShortString<ScrollTextLength> ScrollText{
    ScrollTextLength,
    " CaLL : +999 55/501-234  for  - NORVIK -   EverY FridaY & SaturdaY from 22h  \\ SYSoP  :    .oO TorNeX Oo. "
    "      - NORVIK -    AfTer a HarD disK CraSh we Have Even MorE FiLes oNLiNe, NiCer ANSi, BeTTer PPEs.   So CaLL "
    "So0n!!!         "};
// Ties the length to the literal: with one character fewer, the last place would hold a zero.
static_assert(ScrollText.Text[ScrollTextLength - 1] == ' ' && ScrollText.Text[ScrollTextLength] == 0);

namespace {

constexpr uint8_t BandColumns = 80;
constexpr uint8_t BandRows = 8;
constexpr uint16_t RowBytes = 160;
constexpr uint8_t Blank = ' ';
constexpr uint8_t DotBase = 248;  // + pixel row in the cell: 254 for a level band
constexpr uint8_t PhaseStep = 5;
constexpr uint8_t PhasePeriod = 255;

// Both arrays column-major: column 0 rows 0-7, then column 1, ...
struct Band {
    uint8_t DotBitmap[BandColumns * BandRows];
    uint16_t CellOffsets[BandColumns * BandRows];
};

void PutCharacter(uint16_t offset, uint8_t character)
{
    PokeByte(FarPointer{VideoSegment, offset}, character);
    if (VideoSegment != ColourTextSegment) {
        PokeByte(FarPointer{ColourTextSegment, offset}, character);
    }
}

void ShiftInColumn(Band& band, uint8_t character, uint8_t pixelColumn)
{
    // Columns lie 8 entries apart, so copying from i + 8 moves the picture one column left.
    for (uint16_t i = 0; i + BandRows < BandColumns * BandRows; ++i) {
        band.DotBitmap[i] = band.DotBitmap[i + BandRows];
    }
    uint8_t* column = &band.DotBitmap[(BandColumns - 1) * BandRows];
    for (uint8_t row = 0; row < BandRows; ++row) {
        const uint8_t bits = PeekByte(FarAdd(FontPointer, static_cast<uint16_t>(character * 8 + row)));
        column[row] = (bits >> (7 - pixelColumn)) & 1;
    }
}

// Blanks every cell drawn last time, lit or not; attributes stay.
void Erase(const Band& band)
{
    for (uint16_t i = 0; i < BandColumns * BandRows; ++i) {
        PutCharacter(band.CellOffsets[i], Blank);
    }
}

void Draw(Band& band, uint8_t phase)
{
    for (uint8_t column = 0; column < BandColumns; ++column) {
        // The table's sine has a period of 255, so entry 255 would repeat entry 0; the modulo
        // leaves it out.
        const uint16_t y = PositionTable[(column + phase) % PhasePeriod];
        for (uint8_t row = 0; row < BandRows; ++row) {
            const uint16_t i = static_cast<uint16_t>(column * BandRows + row);
            // For y = 310 the top row is 310 / 8 = 38, counted from 0, so column 0 starts at
            // offset 38 * 160 = 6080 and the dot is 248 + 6 = 254.
            const uint16_t offset = static_cast<uint16_t>((y / 8 + row) * RowBytes + column * 2);
            band.CellOffsets[i] = offset;
            if (band.DotBitmap[i] == 1) {
                PutCharacter(offset, static_cast<uint8_t>(DotBase + y % 8));
            }
        }
    }
}

}  // namespace

void RunScroller()
{
    // Zeroed, so no dot is lit at first and the first Erase touches only the cell at offset 0.
    Band band = {};
    uint8_t scrollPhase = 0;
    uint8_t textIndex = 1;
    for (;;) {
        const uint8_t character = static_cast<uint8_t>(ScrollText.Text[textIndex - 1]);
        // Counts from 1: 232 leads to 233, and 233 back to 1.
        textIndex = static_cast<uint8_t>(textIndex % ScrollTextLength + 1);
        for (uint8_t pixelColumn = 0; pixelColumn < 8; ++pixelColumn) {
            ShiftInColumn(band, character, pixelColumn);
            WaitRetraceStart();
            Erase(band);
            Draw(band, scrollPhase);
            scrollPhase = static_cast<uint8_t>((scrollPhase + PhaseStep) % PhasePeriod);
        }
        // Only between characters, so a begun letter always finishes.
        if (KeyAvailable()) {
            return;
        }
    }
}
