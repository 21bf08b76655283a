#pragma once
// The crunched screen: a byte stream of colour codes, row breaks, runs and
// characters that expands into 80-column text cells in one pass.
//
//   0-15   foreground := value        16-23  background := value - 16
//   24     next row (row start + 80)  25 n   n + 1 blanks
//   26 n c n + 1 copies of c          27     toggle blink
//   28-31  nothing                    32-255 the byte as a character
#include <cstdint>

#include "machine/pc.h"

namespace CrunchCode {
inline constexpr uint8_t LastForeground = 15;
inline constexpr uint8_t FirstBackground = 16;
inline constexpr uint8_t LastBackground = 23;
inline constexpr uint8_t NextRow = 24;
inline constexpr uint8_t BlankRun = 25;
inline constexpr uint8_t CharacterRun = 26;
inline constexpr uint8_t ToggleBlink = 27;
inline constexpr uint8_t FirstCharacter = 32;
}  // namespace CrunchCode

inline constexpr uint16_t CrunchRowCells = 80;

// Expands `length` bytes of `source`, calling sink.Put(cell, character,
// attribute) for every cell written; `cell` counts from the first cell, 80 a
// row, and is not clipped. A run code cut short by the end of the stream
// writes nothing. Shared by the program's decoder and the host tools, so both
// read the format the same way.
template <typename CellSink>
void DecodeCrunchedScreen(const uint8_t* source, uint16_t length, CellSink& sink)
{
    uint8_t attribute = 0;
    uint32_t position = 0;
    uint32_t rowStart = 0;
    uint16_t remaining = length;
    while (remaining > 0) {
        const uint8_t code = *source++;
        --remaining;
        if (code >= CrunchCode::FirstCharacter) {
            sink.Put(position++, code, attribute);
        } else if (code <= CrunchCode::LastForeground) {
            attribute = static_cast<uint8_t>((attribute & 0xF0) | code);
        } else if (code <= CrunchCode::LastBackground) {
            attribute = static_cast<uint8_t>((attribute & 0x8F) | ((code - CrunchCode::FirstBackground) << 4));
        } else if (code == CrunchCode::NextRow) {
            rowStart += CrunchRowCells;
            position = rowStart;
        } else if (code == CrunchCode::ToggleBlink) {
            attribute ^= 0x80;
        } else if (code == CrunchCode::BlankRun || code == CrunchCode::CharacterRun) {
            const uint16_t operands = (code == CrunchCode::BlankRun) ? 1 : 2;
            if (remaining < operands) {
                return;
            }
            const uint16_t count = static_cast<uint16_t>(source[0] + 1);
            const uint8_t character = (code == CrunchCode::BlankRun) ? ' ' : source[1];
            source += operands;
            remaining = static_cast<uint16_t>(remaining - operands);
            for (uint16_t i = 0; i < count; ++i) {
                sink.Put(position++, character, attribute);
            }
        }
        // 28-31: no effect.
    }
}

// Expands a crunched screen straight into text cells at `destination`. The
// stream is trusted to address only cells inside the destination.
void UncrunchScreen(const uint8_t* source, FarPointer destination, uint16_t length);
