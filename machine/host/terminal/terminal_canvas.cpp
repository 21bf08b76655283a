#include "machine/host/terminal/terminal_canvas.h"

#include <algorithm>
#include <bit>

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

// A colour channel's 0-255, the most frequent number in a frame's codes.
char* PutChannel(uint32_t value, char* at)
{
    if (value >= 100) {
        *at++ = static_cast<char>('0' + value / 100);
        value %= 100;
        *at++ = static_cast<char>('0' + value / 10);
    } else if (value >= 10) {
        *at++ = static_cast<char>('0' + value / 10);
    }
    *at++ = static_cast<char>('0' + value % 10);
    return at;
}

// Foreground ('3') or background ('4'): "38;2;R;G;B", "38;5;N", or for 16
// colours "3N" and the bright "9N" ("4N", "10N" for the background).
char* PutColour(char selector, uint32_t colour, ColourDepth depth, char* at)
{
    if (depth == ColourDepth::Palette16) {
        if (colour >= 8) {
            at = selector == '3' ? std::copy_n("9", 1, at) : std::copy_n("10", 2, at);
        } else {
            *at++ = selector;
        }
        *at++ = static_cast<char>('0' + colour % 8);
        return at;
    }
    *at++ = selector;
    if (depth == ColourDepth::Palette256) {
        return PutChannel(colour, std::copy_n("8;5;", 4, at));
    }
    at = std::copy_n("8;2", 3, at);
    for (int shift : {16, 8, 0}) {
        *at++ = ';';
        at = PutChannel((colour >> shift) & 0xFF, at);
    }
    return at;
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

// Sets the colours the cell needs (a uniform cell: one of them) and draws it,
// appended in one piece.
void AppendCell(const TerminalCell& cell, Pen& pen, ColourDepth depth, std::string& out)
{
    int character = CharacterInPen(cell, pen);
    char buffer[48];  // "\x1b[38;2;255;255;255;48;2;255;255;255m" and three bytes of UTF-8
    char* at = buffer;
    if (character < 0) {
        const bool block = IsUniform(cell) && cell.Character == FullBlock;
        const bool setForeground = (block || !IsUniform(cell)) && !pen.Draws(true, cell.Foreground);
        const bool setBackground = !block && !pen.Draws(false, cell.Background);
        at = std::copy_n("\x1b[", 2, at);
        if (setForeground) {
            at = PutColour('3', cell.Foreground, depth, at);
            pen.ForegroundKnown = true;
            pen.Foreground = cell.Foreground;
        }
        if (setForeground && setBackground) {
            *at++ = ';';
        }
        if (setBackground) {
            at = PutColour('4', cell.Background, depth, at);
            pen.BackgroundKnown = true;
            pen.Background = cell.Background;
        }
        *at++ = 'm';
        character = IsUniform(cell) && !block ? ' ' : cell.Character;
    }
    const std::string_view glyph = Cp437AsUtf8(static_cast<uint8_t>(character));
    out.append(buffer, std::copy(glyph.begin(), glyph.end(), at));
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
    char move[16];
    char* end = std::copy_n("\x1b[", 2, move);
    end = PutNumber(to - from, end);
    *end++ = 'C';
    if (!RedrawIsShorter(canvas, row, from, to, pen, static_cast<int>(end - move))) {
        out.append(move, end);
        return;
    }
    for (int column = from; column < to; ++column) {
        AppendCell(canvas.At(column, row), pen, depth, out);
    }
}

// Which cells of a row change, and which of them lose the glyph they showed,
// a bit a column. A terminal that draws from a scalable font paints some
// glyphs a dot past their cell (xterm, DejaVu Sans Mono's U+25A0), and
// drawing over the cell alone leaves that dot: the cells beside one whose
// glyph went are drawn again too. A glyph that stays, in other colours,
// paints its dots over the same ones.
class RowChanges {
public:
    explicit RowChanges(int columns) : Words((static_cast<size_t>(columns) + 63) / 64), Changed(Words), GlyphGone(Words)
    {
    }

    // Every cell changes, none had a glyph: a row drawn whole.
    void All(int columns)
    {
        std::fill(Changed.begin(), Changed.end(), 0);
        std::fill(GlyphGone.begin(), GlyphGone.end(), 0);
        for (int column = 0; column < columns; ++column) {
            Changed[static_cast<size_t>(column) / 64] |= uint64_t{1} << (column % 64);
        }
    }

    // Most cells of a frame are as before; for the others, no branch.
    void Compare(const TerminalCell* before, const TerminalCell* after, int columns)
    {
        for (size_t word = 0; word < Words; ++word) {
            uint64_t changed = 0;
            uint64_t glyphGone = 0;
            const int first = static_cast<int>(word) * 64;
            const int end = std::min(columns, first + 64);
            for (int column = first; column < end; ++column) {
                const TerminalCell& a = before[column];
                const TerminalCell& b = after[column];
                if (a == b) {
                    continue;
                }
                const bool uniformA = a.Foreground == a.Background;
                const bool uniformB = b.Foreground == b.Background;
                const bool sameCharacter = a.Character == b.Character;
                const bool sameBackground = a.Background == b.Background;
                const bool alike = uniformA & uniformB & sameBackground;
                const bool glyphBefore = !uniformA & (a.Character != ' ');
                const bool glyphStays = !uniformB & sameCharacter;
                const auto bit = static_cast<unsigned>(column - first);
                changed |= static_cast<uint64_t>(!alike) << bit;
                glyphGone |= static_cast<uint64_t>(!alike & glyphBefore & !glyphStays) << bit;
            }
            Changed[word] = changed;
            GlyphGone[word] = glyphGone;
        }
    }

    // The columns to draw: the changed ones and those beside a glyph that went.
    template <typename Draw>
    void ForEachToDraw(int columns, Draw draw) const
    {
        for (size_t word = 0; word < Words; ++word) {
            const uint64_t fromLeft = word > 0 ? GlyphGone[word - 1] >> 63 : 0;
            const uint64_t fromRight = word + 1 < Words ? GlyphGone[word + 1] << 63 : 0;
            uint64_t bits = Changed[word] | GlyphGone[word] << 1 | fromLeft | GlyphGone[word] >> 1 | fromRight;
            while (bits != 0) {
                const int column = static_cast<int>(word) * 64 + std::countr_zero(bits);
                if (column >= columns) {
                    return;
                }
                draw(column);
                bits &= bits - 1;
            }
        }
    }

private:
    size_t Words;
    std::vector<uint64_t> Changed;
    std::vector<uint64_t> GlyphGone;
};

}  // namespace

void AppendMoveTo(int column, int row, std::string& out)
{
    char move[32];
    char* end = PutNumber(row + 1, std::copy_n("\x1b[", 2, move));
    *end++ = ';';
    end = PutNumber(column + 1, end);
    *end++ = 'H';
    out.append(move, end);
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
    RowChanges changes(after.Columns);
    for (int row = 0; row < after.Rows; ++row) {
        if (known) {
            changes.Compare(&before.At(0, row), &after.At(0, row), after.Columns);
        } else {
            changes.All(after.Columns);
        }
        int cursorColumn = -1;  // where the terminal's cursor stands on this row, -1 if elsewhere
        changes.ForEachToDraw(after.Columns, [&](int column) {
            if (cursorColumn < 0) {
                AppendMoveTo(column, row, out);
            } else if (cursorColumn < column) {
                AppendStepForward(after, row, cursorColumn, column, pen, depth, out);
            }
            AppendCell(after.At(column, row), pen, depth, out);
            cursorColumn = column + 1;
        });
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
