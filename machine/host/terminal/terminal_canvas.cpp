#include "machine/host/terminal/terminal_canvas.h"

#include <algorithm>

#include "machine/host/pc/render/cp437.h"

namespace host {
namespace {

// Writes `value`'s digits at `at`; returns where they end. The codes of a
// frame are built a few bytes at a time and appended in one piece.
char* PutNumber(int value, char* at)
{
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (length > 0) {
        *at++ = digits[--length];
    }
    return at;
}

void AppendNumber(int value, std::string& out)
{
    char buffer[12];
    out.append(buffer, PutNumber(value, buffer));
}

// Foreground ('3') or background ('4'): "38;2;R;G;B", "38;5;N", or for 16
// colours "3N" and the bright "9N" ("4N", "10N" for the background).
void AppendColour(char selector, uint32_t colour, ColourDepth depth, std::string& out)
{
    char buffer[20];
    char* at = buffer;
    if (depth == ColourDepth::Palette16) {
        if (colour >= 8) {
            at = selector == '3' ? std::copy_n("9", 1, at) : std::copy_n("10", 2, at);
        } else {
            *at++ = selector;
        }
        *at++ = static_cast<char>('0' + colour % 8);
    } else if (depth == ColourDepth::Palette256) {
        *at++ = selector;
        at = PutNumber(static_cast<int>(colour), std::copy_n("8;5;", 4, at));
    } else {
        *at++ = selector;
        at = std::copy_n("8;2", 3, at);
        for (int shift : {16, 8, 0}) {
            *at++ = ';';
            at = PutNumber(static_cast<int>((colour >> shift) & 0xFF), at);
        }
    }
    out.append(buffer, at);
}

constexpr uint8_t FullBlock = 0xDB;

// A cell of one colour: its character does not show, so it needs one colour
// code at most: a full block its foreground, any other character is drawn as
// a blank in its background. Text copied from the terminal then holds the
// blocks and blanks the program wrote.
bool IsUniform(const TerminalCell& cell)
{
    return cell.Foreground == cell.Background;
}

// The colours the terminal draws in now; unknown until first set.
struct Pen {
    bool ForegroundKnown = false;
    bool BackgroundKnown = false;
    uint32_t Foreground = 0;
    uint32_t Background = 0;

    bool Draws(bool foreground, uint32_t colour) const
    {
        return foreground ? ForegroundKnown && Foreground == colour : BackgroundKnown && Background == colour;
    }
};

// The character that shows `cell` with the pen as it is, -1 if none does.
int CharacterInPen(const TerminalCell& cell, const Pen& pen)
{
    if (IsUniform(cell)) {
        if (cell.Character == FullBlock) {
            return pen.Draws(true, cell.Foreground) ? FullBlock : -1;
        }
        return pen.Draws(false, cell.Background) ? ' ' : -1;
    }
    return pen.Draws(true, cell.Foreground) && pen.Draws(false, cell.Background) ? cell.Character : -1;
}

// Sets the colours the cell needs (a uniform cell: one of them) and draws it.
void AppendCell(const TerminalCell& cell, Pen& pen, ColourDepth depth, std::string& out)
{
    int character = CharacterInPen(cell, pen);
    if (character < 0) {
        const bool block = IsUniform(cell) && cell.Character == FullBlock;
        const bool setForeground = (block || !IsUniform(cell)) && !pen.Draws(true, cell.Foreground);
        const bool setBackground = !block && !pen.Draws(false, cell.Background);
        out += "\x1b[";
        if (setForeground) AppendColour('3', cell.Foreground, depth, out);
        if (setForeground && setBackground) out += ';';
        if (setBackground) AppendColour('4', cell.Background, depth, out);
        out += 'm';
        if (setForeground) {
            pen.ForegroundKnown = true;
            pen.Foreground = cell.Foreground;
        }
        if (setBackground) {
            pen.BackgroundKnown = true;
            pen.Background = cell.Background;
        }
        character = IsUniform(cell) && !block ? ' ' : cell.Character;
    }
    out += Cp437AsUtf8(static_cast<uint8_t>(character));
}

// Whether drawing cells [from, to) of a row again, with the pen as it is,
// takes fewer than `limit` bytes.
bool RedrawIsShorter(const TerminalCanvas& canvas, int row, int from, int to, const Pen& pen, int limit)
{
    int bytes = 0;
    for (int column = from; column < to && bytes < limit; ++column) {
        const int character = CharacterInPen(canvas.At(column, row), pen);
        if (character < 0) {
            return false;
        }
        bytes += static_cast<int>(Cp437AsUtf8(static_cast<uint8_t>(character)).size());
    }
    return bytes < limit;
}

// From `from` to `to` on the row the cursor is on: over the cells between,
// drawn again, where that is shorter than a move forward.
void AppendStepForward(const TerminalCanvas& canvas, int row, int from, int to, Pen& pen, ColourDepth depth,
                       std::string& out)
{
    std::string move = "\x1b[";
    AppendNumber(to - from, move);
    move += 'C';
    if (!RedrawIsShorter(canvas, row, from, to, pen, static_cast<int>(move.size()))) {
        out += move;
        return;
    }
    for (int column = from; column < to; ++column) {
        AppendCell(canvas.At(column, row), pen, depth, out);
    }
}

// How a cell changed. Glyph: the character whose dots it showed went. A
// terminal that draws from a scalable font paints some glyphs a dot past
// their cell (xterm, DejaVu Sans Mono's U+25A0), and drawing over the cell
// alone leaves that dot: the cells beside it are drawn again too. A glyph
// that stays, in other colours, paints its dots over the same ones.
enum class Change : uint8_t { None, Colour, Glyph };

bool ShowsGlyph(const TerminalCell& cell)
{
    return !IsUniform(cell) && cell.Character != ' ';
}

Change ChangeOf(const TerminalCell& before, const TerminalCell& after)
{
    if (LookAlike(before, after)) {
        return Change::None;
    }
    const bool glyphStays = ShowsGlyph(after) && after.Character == before.Character;
    return ShowsGlyph(before) && !glyphStays ? Change::Glyph : Change::Colour;
}

}  // namespace

void AppendMoveTo(int column, int row, std::string& out)
{
    out += "\x1b[";
    AppendNumber(row + 1, out);
    out += ';';
    AppendNumber(column + 1, out);
    out += 'H';
}

bool LookAlike(const TerminalCell& a, const TerminalCell& b)
{
    if (a == b) {
        return true;
    }
    if (IsUniform(a) || IsUniform(b)) {
        return IsUniform(a) && IsUniform(b) && a.Background == b.Background;
    }
    return a == b;
}

void AppendCanvasUpdate(const TerminalCanvas& before, const TerminalCanvas& after, ColourDepth depth, std::string& out)
{
    const bool known = before.Columns == after.Columns && before.Rows == after.Rows;
    if (!known) {
        out += "\x1b[0m\x1b[2J";
    }
    Pen pen;
    std::vector<Change> changes(static_cast<size_t>(after.Columns) + 2);  // a column each side that never changes
    for (int row = 0; row < after.Rows; ++row) {
        for (int column = 0; column < after.Columns; ++column) {
            changes[static_cast<size_t>(column) + 1] =
                known ? ChangeOf(before.At(column, row), after.At(column, row)) : Change::Colour;
        }
        int cursorColumn = -1;  // where the terminal's cursor stands on this row, -1 if elsewhere
        for (int column = 0; column < after.Columns; ++column) {
            const TerminalCell& cell = after.At(column, row);
            const Change* near = &changes[static_cast<size_t>(column)];
            if (near[1] == Change::None && near[0] != Change::Glyph && near[2] != Change::Glyph) {
                continue;
            }
            if (cursorColumn < 0 || cursorColumn > column) {
                AppendMoveTo(column, row, out);
            } else if (cursorColumn < column) {
                AppendStepForward(after, row, cursorColumn, column, pen, depth, out);
            }
            AppendCell(cell, pen, depth, out);
            cursorColumn = column + 1;
        }
    }
}

void AppendRow(const TerminalCanvas& canvas, int row, ColourDepth depth, std::string& out)
{
    Pen pen;
    for (int column = 0; column < canvas.Columns; ++column) {
        AppendCell(canvas.At(column, row), pen, depth, out);
    }
}

void ScrollUp(TerminalCanvas& canvas, int rows)
{
    const auto moved = static_cast<size_t>(std::clamp(rows, 0, canvas.Rows)) * canvas.Columns;
    std::move(canvas.Cells.begin() + static_cast<std::ptrdiff_t>(moved), canvas.Cells.end(), canvas.Cells.begin());
    std::fill(canvas.Cells.end() - static_cast<std::ptrdiff_t>(moved), canvas.Cells.end(), UnknownCell);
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
