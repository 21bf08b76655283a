#include "machine/host/terminal/terminal_canvas.h"

#include "machine/host/pc/cp437.h"

namespace host {
namespace {

void AppendNumber(int value, std::string& out)
{
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (length > 0) {
        out += digits[--length];
    }
}

// Foreground ('3') or background ('4'): "38;2;R;G;B", "38;5;N", or for 16
// colours "3N" and the bright "9N" ("4N", "10N" for the background).
void AppendColour(char selector, uint32_t colour, ColourDepth depth, std::string& out)
{
    if (depth == ColourDepth::Palette16) {
        if (colour >= 8) {
            out += selector == '3' ? "9" : "10";
        } else {
            out += selector;
        }
        out += static_cast<char>('0' + colour % 8);
        return;
    }
    out += selector;
    if (depth == ColourDepth::Palette256) {
        out += "8;5;";
        AppendNumber(static_cast<int>(colour), out);
        return;
    }
    out += "8;2";
    for (int shift : {16, 8, 0}) {
        out += ';';
        AppendNumber(static_cast<int>((colour >> shift) & 0xFF), out);
    }
}

void AppendMoveTo(int column, int row, std::string& out)
{
    out += "\x1b[";
    AppendNumber(row + 1, out);
    out += ';';
    AppendNumber(column + 1, out);
    out += 'H';
}

}  // namespace

void AppendCanvasUpdate(const TerminalCanvas& before, const TerminalCanvas& after, ColourDepth depth,
                        std::string& out)
{
    const bool known = before.Columns == after.Columns && before.Rows == after.Rows;
    if (!known) {
        out += "\x1b[0m\x1b[2J";
    }
    bool coloursKnown = false;
    uint32_t foreground = 0;
    uint32_t background = 0;
    for (int row = 0; row < after.Rows; ++row) {
        int cursorColumn = -1;  // where the terminal's cursor stands on this row, -1 if elsewhere
        for (int column = 0; column < after.Columns; ++column) {
            const TerminalCell& cell = after.At(column, row);
            if (known && before.At(column, row) == cell) {
                continue;
            }
            if (cursorColumn != column) {
                AppendMoveTo(column, row, out);
            }
            const bool newForeground = !coloursKnown || cell.Foreground != foreground;
            const bool newBackground = !coloursKnown || cell.Background != background;
            if (newForeground || newBackground) {
                out += "\x1b[";
                if (newForeground) AppendColour('3', cell.Foreground, depth, out);
                if (newForeground && newBackground) out += ';';
                if (newBackground) AppendColour('4', cell.Background, depth, out);
                out += 'm';
            }
            foreground = cell.Foreground;
            background = cell.Background;
            coloursKnown = true;
            out += Cp437AsUtf8(cell.Character);
            cursorColumn = column + 1;
        }
    }
}

void ReduceColours(TerminalCanvas& canvas, ColourDepth depth)
{
    if (depth == ColourDepth::TrueColour) {
        return;
    }
    // Neighbouring cells mostly share their colours.
    uint32_t from[2] = {0, 0};
    uint32_t to[2] = {TerminalColourOf(depth, 0), TerminalColourOf(depth, 0)};
    for (TerminalCell& cell : canvas.Cells) {
        int slot = 0;
        for (uint32_t* colour : {&cell.Foreground, &cell.Background}) {
            if (*colour != from[slot]) {
                from[slot] = *colour;
                to[slot] = TerminalColourOf(depth, *colour);
            }
            *colour = to[slot];
            ++slot;
        }
    }
}

}  // namespace host
