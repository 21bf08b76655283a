#pragma once
// The video BIOS (INT 10h) as far as the programs call it, with the BIOS data
// area fields it keeps current:
//   0040:0049 mode (byte)         0040:004A columns (word)
//   0040:004C regen length (word) 0040:0050 cursor of page 0 (column, row)
//   0040:0060 cursor shape (word) 0040:0084 rows - 1 (byte)
//   0040:0085 character height (word)
// Mode 7 is kept as the colour text mode with its memory at B0000h, and the
// other text modes 0-2 as mode 3 (80 columns); the ports stay at 3Dxh.
#include <cstdint>

#include "machine/host/pc/memory/address_space.h"
#include "machine/host/pc/vga/vga_memory.h"
#include "machine/host/pc/vga/vga_state.h"
#include "machine/pc.h"

namespace host {

// Told before the teletype output scrolls the text screen up, while the rows
// that leave the top still show.
class ScrollListener {
public:
    virtual void RowsScrollingOff(int rows) = 0;

protected:
    ~ScrollListener() = default;
};

class VideoBios {
public:
    VideoBios(VgaState& vga, VgaMemory& memory, AddressSpace& addresses, ScrollListener& scrolls);

    void SetMode(uint8_t mode);
    uint8_t Mode() const;
    void Load8x8Font();
    FarPointer FontPointer(uint8_t selector) const;
    void SetCursor(uint8_t row, uint8_t column);
    void GetCursor(uint8_t& row, uint8_t& column) const;
    uint8_t AttributeAtCursor() const;
    uint8_t Columns() const;
    uint8_t Rows() const;
    // Returns true for a bell, which the caller sounds.
    bool Teletype(uint8_t character);

private:
    bool InTextMode() const;
    void LoadRegisters(uint8_t mode);
    void LoadTextFont(const uint8_t* glyphs, int height);
    void LoadNineDotAlternates();
    void ClearVideoMemory(uint8_t mode);
    void ScrollUp();
    void SetFontVector(uint16_t offset);

    VgaState& Vga;
    VgaMemory& Memory;
    AddressSpace& Addresses;
    ScrollListener& Scrolls;
};

}  // namespace host
