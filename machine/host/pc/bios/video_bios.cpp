/*
 * Carries out mode sets, font loads, cursor moves and teletype output by writing the emulated
 * VGA's registers and planes directly, then recording the outcome in the BIOS data area. Mode,
 * columns, rows and cursor are not kept in the object: they are read back from emulated RAM, so a
 * program that writes those fields changes what later calls do. SetMode has to come before
 * anything that relies on them, because the constructor fills in only the CRTC port and one font
 * vector. Whoever changes plane bytes here also reports the range through NoteWrite or NoteWrites.
 */
#include "machine/host/pc/bios/video_bios.h"

#include <algorithm>

#include "machine/host/pc/memory/rom_font.h"
#include "machine/host/pc/bios/video_mode_tables.h"
#include "machine/host/pc/vga/vga_sequencer.h"
#include "machine/vga.h"

namespace host {
namespace {

// Linear addresses of the fields in segment 0040h: 0040:0049 is 400h + 49h = 449h.
constexpr uint32_t ModeByte = 0x449;
constexpr uint32_t ColumnsWord = 0x44A;
constexpr uint32_t RegenLengthWord = 0x44C;
constexpr uint32_t CursorColumnByte = 0x450;
constexpr uint32_t CursorRowByte = 0x451;
constexpr uint32_t CursorShapeWord = 0x460;
constexpr uint32_t CrtcPortWord = 0x463;
constexpr uint32_t RowsMinusOneByte = 0x484;
constexpr uint32_t CharacterHeightWord = 0x485;
// An interrupt vector takes four bytes, so INT 43h lies at 10Ch and INT 1Fh at 7Ch.
constexpr uint32_t GraphicsFontVector = 0x43 * 4;
constexpr uint32_t UpperHalfFontVector = 0x1F * 4;

// One entry of the alternates table is a character code followed by its 16 glyph lines.
constexpr int AlternateEntryBytes = 1 + 16;
constexpr uint8_t BlankCell[2] = {' ', 0x07};

}  // namespace

VideoBios::VideoBios(VgaState& vga, VgaMemory& memory, AddressSpace& addresses, ScrollListener& scrolls)
    : Vga(vga), Memory(memory), Addresses(addresses), Scrolls(scrolls)
{
    Addresses.SetRamWord(CrtcPortWord, VgaPort::CrtcIndex);
    // INT 1Fh covers characters 128-255, whose glyphs begin 128 * 8 = 1024 bytes into the 8x8
    // font.
    Addresses.SetRamWord(UpperHalfFontVector, Font8x8Offset + 128 * 8);
    Addresses.SetRamWord(UpperHalfFontVector + 2, VideoRomSegment);
}

bool VideoBios::InTextMode() const
{
    return Mode() != VideoMode::Graphics320x200;
}

uint8_t VideoBios::Mode() const
{
    return Addresses.RamAt(ModeByte)[0];
}

void VideoBios::LoadRegisters(uint8_t mode)
{
    const VideoModeRegisters& registers =
        mode == VideoMode::Graphics320x200 ? Graphics256Registers : ColourTextRegisters;
    Vga.MiscOutput = registers.MiscOutput;
    Vga.Sequencer = registers.Sequencer;
    Vga.Crtc = registers.Crtc;
    Vga.Attribute = registers.Attribute;
    Vga.Graphics = registers.Graphics;
    // Mode 7 shares the colour text registers; just its memory window differs, so this patch has
    // to follow the table copy.
    if (mode == VideoMode::Monochrome80x25) {
        Vga.Graphics[GraphicsRegister::Miscellaneous] = 0x0A;  // memory map 2: B0000h-B7FFFh
    }
    Vga.DacMask = 0xFF;
    Memory.Decode();
}

void VideoBios::SetMode(uint8_t mode)
{
    // Bit 7 is dropped before the check: 83h sets mode 3, and video memory is cleared just the
    // same.
    mode &= 0x7F;
    if (mode != VideoMode::Graphics320x200 && mode > 3 && mode != VideoMode::Monochrome80x25) {
        return;  // a mode this adapter model does not have: nothing changes
    }
    LoadRegisters(mode);
    ClearVideoMemory(mode);
    bool text = mode != VideoMode::Graphics320x200;
    Addresses.RamAt(ModeByte)[0] = mode;
    Addresses.SetRamWord(ColumnsWord, text ? 80 : 40);
    // 80 x 25 cells of two bytes need 4000 bytes; the text value is 4096.
    Addresses.SetRamWord(RegenLengthWord, text ? 0x1000 : 0x2000);
    // Both kinds of mode have 25 rows: 400 lines of 16-line cells, or 200 lines of 8-line cells.
    Addresses.RamAt(RowsMinusOneByte)[0] = 24;
    Addresses.SetRamWord(CharacterHeightWord, text ? 16 : 8);
    Addresses.SetRamWord(CursorShapeWord, 0x0607);
    SetCursor(0, 0);
    if (text) {
        // The default palette of the text modes is DAC 0-63; entries 64-255 are
        // out of the attribute palette's reach and keep what they hold.
        for (int entry = 0; entry < 64; ++entry) {
            Vga.Dac[entry] = EgaPaletteEntry(entry);
        }
        // The font plane has to be filled again on each text mode set, since the graphics mode
        // clears and draws in all four planes. The 9-dot designs come second because this load
        // overwrites all 256 glyphs.
        LoadTextFont(RomFont8x16, 16);
        if (CellWidthOf(Vga) == 9) {
            LoadNineDotAlternates();
        }
        SetFontVector(Font8x16Offset);
    } else {
        Vga.Dac = Graphics256Palette;
        SetFontVector(Font8x8Offset);
    }
}

void VideoBios::ClearVideoMemory(uint8_t mode)
{
    // The graphics mode spreads its pixels over all four planes, so each is zeroed in full. Text
    // modes blank just characters and attributes; SetMode loads the font plane afterwards.
    if (mode == VideoMode::Graphics320x200) {
        for (int plane = 0; plane < 4; ++plane) {
            Vga.Planes[plane].fill(0);
            Vga.NoteWrites(plane, 0, 65536);
        }
        return;
    }
    std::fill(Vga.Planes[TextPlane::Characters].begin(), Vga.Planes[TextPlane::Characters].end(), BlankCell[0]);
    std::fill(Vga.Planes[TextPlane::Attributes].begin(), Vga.Planes[TextPlane::Attributes].end(), BlankCell[1]);
    Vga.NoteWrites(TextPlane::Characters, 0, 65536);
    Vga.NoteWrites(TextPlane::Attributes, 0, 65536);
}

// Glyphs are packed `height` bytes apart in the source but GlyphSlotBytes apart in the plane.
// Bytes of a slot beyond `height` keep their old contents: after an 8-line load they lie below the
// cell that Load8x8Font sets.
void VideoBios::LoadTextFont(const uint8_t* glyphs, int height)
{
    for (int character = 0; character < 256; ++character) {
        std::copy_n(glyphs + character * height, height,
                    Vga.Planes[TextPlane::Font].begin() + character * GlyphSlotBytes);
    }
    Vga.NoteWrites(TextPlane::Font, 0, 256 * GlyphSlotBytes);
}

// Like a VGA BIOS's mode set: the 9-dot designs of the characters that need
// the ninth column's room (M, W, 0, ...) go over their 8x16 glyphs.
void VideoBios::LoadNineDotAlternates()
{
    // A zero character code ends the table, so character 0 cannot have an alternate.
    for (const uint8_t* entry = RomFont9x16Alternates; entry[0] != 0; entry += AlternateEntryBytes) {
        std::copy_n(entry + 1, AlternateEntryBytes - 1,
                    Vga.Planes[TextPlane::Font].begin() + entry[0] * GlyphSlotBytes);
        Vga.NoteWrites(TextPlane::Font, entry[0] * GlyphSlotBytes, AlternateEntryBytes - 1);
    }
}

void VideoBios::SetFontVector(uint16_t offset)
{
    Addresses.SetRamWord(GraphicsFontVector, offset);
    Addresses.SetRamWord(GraphicsFontVector + 2, VideoRomSegment);
}

void VideoBios::Load8x8Font()
{
    if (!InTextMode()) {
        return;
    }
    LoadTextFont(RomFont8x8, 8);
    // The low five bits hold the cell height minus one, and the upper three bits have other uses
    // and must survive: 4Fh becomes 47h. Halving the 16-line cell turns 25 rows into 50, which the
    // fields below record.
    Vga.Crtc[CrtcRegister::MaximumScanLine] =
        static_cast<uint8_t>((Vga.Crtc[CrtcRegister::MaximumScanLine] & 0xE0) | 7);
    // Like an IBM VGA BIOS: the cursor moves into the 8-line cell, and the
    // graphics font vector points at the 8x8 font now on screen.
    Vga.Crtc[CrtcRegister::CursorStart] = 6;
    Vga.Crtc[CrtcRegister::CursorEnd] = 7;
    Addresses.RamAt(RowsMinusOneByte)[0] = 49;
    Addresses.SetRamWord(CharacterHeightWord, 8);
    Addresses.SetRamWord(RegenLengthWord, 80 * 50 * 2);
    SetFontVector(Font8x8Offset);
}

FarPointer VideoBios::FontPointer(uint8_t selector) const
{
    // Reads a vector as it stands in RAM, offset word first, so selectors 0 and 1 return a
    // program's own font once it has replaced the vector. The other selectors give fixed ROM
    // addresses.
    auto vector = [this](uint32_t address) {
        return FarPointer{Addresses.RamWord(address + 2), Addresses.RamWord(address)};
    };
    switch (selector) {
    case 0x00:
        return vector(UpperHalfFontVector);
    case 0x01:
        return vector(GraphicsFontVector);
    case 0x03:
        return FarPointer{VideoRomSegment, Font8x8Offset};
    case 0x04:
        return FarPointer{VideoRomSegment, static_cast<uint16_t>(Font8x8Offset + 128 * 8)};
    case 0x06:
        return FarPointer{VideoRomSegment, Font8x16Offset};
    case 0x07:
        return FarPointer{VideoRomSegment, Font9x16AlternatesOffset};
    default:
        return FarPointer{0, 0};  // the 8x14 font and its alternates are not in this ROM
    }
}

uint8_t VideoBios::Columns() const
{
    return static_cast<uint8_t>(Addresses.RamWord(ColumnsWord));
}

uint8_t VideoBios::Rows() const
{
    return static_cast<uint8_t>(Addresses.RamAt(RowsMinusOneByte)[0] + 1);
}

// Keeps the data area and the CRTC in step. The CRTC counts cells, not bytes: row 10, column 5 on
// 80 columns is cell 805 = 325h, so the high register gets 3 and the low one 25h. Neither argument
// is range-checked.
void VideoBios::SetCursor(uint8_t row, uint8_t column)
{
    Addresses.RamAt(CursorColumnByte)[0] = column;
    Addresses.RamAt(CursorRowByte)[0] = row;
    uint16_t cell = static_cast<uint16_t>(row * Columns() + column);
    Vga.Crtc[CrtcRegister::CursorLocationHigh] = static_cast<uint8_t>(cell >> 8);
    Vga.Crtc[CrtcRegister::CursorLocationLow] = static_cast<uint8_t>(cell);
}

void VideoBios::GetCursor(uint8_t& row, uint8_t& column) const
{
    column = Addresses.RamAt(CursorColumnByte)[0];
    row = Addresses.RamAt(CursorRowByte)[0];
}

uint8_t VideoBios::AttributeAtCursor() const
{
    uint8_t row;
    uint8_t column;
    GetCursor(row, column);
    return Vga.Planes[TextPlane::Attributes][CellPlaneOffset(static_cast<uint16_t>(row * Columns() + column))];
}

// Handles bell, backspace, line feed and carriage return as controls and prints anything else. A
// bell returns early and leaves the cursor alone; the other paths end in SetCursor, after a scroll
// if the row ran off the bottom.
bool VideoBios::Teletype(uint8_t character)
{
    uint8_t row;
    uint8_t column;
    GetCursor(row, column);
    switch (character) {
    case 7:
        return true;
    case 8:
        // Backspace stops at column 0 and erases nothing.
        column = column > 0 ? column - 1 : 0;
        break;
    case 10:
        ++row;
        break;
    case 13:
        column = 0;
        break;
    default:
        if (InTextMode()) {
            const uint16_t offset = CellPlaneOffset(static_cast<uint16_t>(row * Columns() + column));
            // Only the character is written, so it shows in the attribute the cell already had.
            Vga.Planes[TextPlane::Characters][offset] = character;
            Vga.NoteWrite(TextPlane::Characters, offset);
        }
        if (++column == Columns()) {
            column = 0;
            ++row;
        }
        break;
    }
    // With 25 rows, row 25 is one past the end: the cursor stays on row 24 and the text moves up
    // instead.
    if (row == Rows()) {
        --row;
        ScrollUp();
    }
    SetCursor(row, column);
    return false;
}

void VideoBios::ScrollUp()
{
    if (!InTextMode()) {
        return;
    }
    Scrolls.RowsScrollingOff(1);
    // Cells sit two offsets apart within each plane, so a row of 80 spans 160 offsets.
    int rowBytes = Columns() * 2;
    int screenBytes = rowBytes * Rows();
    // The new line takes the attribute of the bottom line's first cell, as the BIOS's scroll does.
    uint8_t attribute = Vga.Planes[TextPlane::Attributes][screenBytes - rowBytes];
    for (int plane : {TextPlane::Characters, TextPlane::Attributes}) {
        auto& bytes = Vga.Planes[plane];
        // The destination lies before the source, so a forward copy handles the overlap.
        std::copy(bytes.begin() + rowBytes, bytes.begin() + screenBytes, bytes.begin());
    }
    // On an 80 x 25 screen this blanks offsets 3840 to 3998, the even ones only.
    for (int offset = screenBytes - rowBytes; offset < screenBytes; offset += 2) {
        Vga.Planes[TextPlane::Characters][offset] = ' ';
        Vga.Planes[TextPlane::Attributes][offset] = attribute;
    }
    Vga.NoteWrites(TextPlane::Characters, 0, screenBytes);
    Vga.NoteWrites(TextPlane::Attributes, 0, screenBytes);
}

}  // namespace host
