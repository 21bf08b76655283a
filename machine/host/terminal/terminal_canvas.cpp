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

// "38;2;R;G;B" or "48;2;R;G;B".
void AppendColour(char selector, uint32_t rgb, std::string& out)
{
    out += selector;
    out += "8;2";
    for (int shift : {16, 8, 0}) {
        out += ';';
        AppendNumber(static_cast<int>((rgb >> shift) & 0xFF), out);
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

void AppendCanvasUpdate(const TerminalCanvas& before, const TerminalCanvas& after, std::string& out)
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
                if (newForeground) AppendColour('3', cell.Foreground, out);
                if (newForeground && newBackground) out += ';';
                if (newBackground) AppendColour('4', cell.Background, out);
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

}  // namespace host
