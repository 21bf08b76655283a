#pragma once
// What decides the dots of one mode 13h line: the renderer keeps the key a
// line was drawn from with its dots and draws again only the pixels whose
// palette index has changed, or the whole line when anything else has.
// Write counts tell it which pieces of the row to look at.
#include <array>
#include <cstdint>

namespace host {

inline constexpr int GraphicsPixels = 320;  // a mode 13h row
// The pieces of a row in write blocks of 64 pixels (VgaState::BlockWrites):
// five, or six when the row does not start at a block.
inline constexpr int GraphicsRowPieces = 6;

struct GraphicsLineKey {
    uint32_t RowAddress = 0;  // in the chain-4 address space
    int Pixels = 0;           // drawn, each 2 dots wide; the rest of the line is black
    uint64_t Colours = 0;     // the number of the renderer's DAC colours then (unique in the process), 0: none
    std::array<uint8_t, GraphicsPixels> Indexes{};
    std::array<uint64_t, GraphicsRowPieces> Writes{};  // each piece's writes, summed over the planes
};

}  // namespace host
