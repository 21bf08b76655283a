/*
 * Feeds bytes to libvterm and reads its screen layer back cell by cell, with colours reduced to
 * plain RGB.
 */
#include "tests/displays/virtual_terminal.h"

#include <vterm.h>

namespace test {
namespace {

// Takes the colour by value because the conversion overwrites it in place.
uint32_t Rgb(const VTermScreen* screen, VTermColor colour)
{
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return static_cast<uint32_t>(colour.rgb.red) << 16 | static_cast<uint32_t>(colour.rgb.green) << 8 | colour.rgb.blue;
}

}  // namespace

// libvterm takes rows before columns, here and in VTermPos.
VirtualTerminal::VirtualTerminal(int columns, int rows) : Terminal(vterm_new(rows, columns))
{
    vterm_set_utf8(Terminal, 1);
    vterm_screen_reset(vterm_obtain_screen(Terminal), 1);
}

VirtualTerminal::~VirtualTerminal()
{
    vterm_free(Terminal);
}

void VirtualTerminal::Write(std::string_view bytes)
{
    vterm_input_write(Terminal, bytes.data(), bytes.size());
}

VirtualCell VirtualTerminal::At(int column, int row) const
{
    const VTermScreen* screen = vterm_obtain_screen(Terminal);
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    // Only the cell's first code point is kept; combining marks after it are dropped.
    return {cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]), Rgb(screen, cell.fg),
            Rgb(screen, cell.bg)};
}

}  // namespace test
