/*
 * Converts between ANSI art and a grid of character cells with VGA attributes. Reading walks the
 * bytes once, moving a cursor and a current pen, and stamps the pen's attribute on each character
 * it places. Writing goes the other way, emitting only written cells, with cursor moves over the
 * gaps and colour changes where the attribute differs. Both share the cell's Written flag, which
 * tells a blank that was drawn from a cell never touched.
 */
#include "tools/crunch_ansi.h"

#include <algorithm>
#include <vector>

namespace crunch {
namespace {

constexpr char Escape = '\x1B';
constexpr char EndOfFile = '\x1A';
// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to the VGA's (black, blue, green, cyan, red, magenta, brown, grey), and back.
constexpr uint8_t AnsiToVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The two orders differ by swapping bits 0 and 2, so the table is its own inverse: red is 1 in
// ANSI and 4 in VGA, and 4 maps back to 1.
constexpr uint8_t VgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Pen {
    uint8_t Foreground = 7;  // 0-7; bold adds 8
    uint8_t Background = 0;
    bool Bold = false;
    bool Blink = false;

    uint8_t Attribute() const
    {
        // Foreground sits in bits 0-2, bold in 3, background in 4-6 and blink in 7: bold red (4)
        // on blue (1) gives 0x1C.
        return static_cast<uint8_t>((Foreground | (Bold ? 8 : 0)) | (Background << 4) | (Blink ? 0x80 : 0));
    }
};

void ApplySgr(const std::vector<int>& parameters, Pen& pen)
{
    // Parameters apply left to right, so in "0;1;31" the reset comes before bold and red; unknown
    // numbers are passed over.
    for (int p : parameters) {
        if (p == 0) {
            pen = Pen{};
        } else if (p == 1) {
            pen.Bold = true;
        } else if (p == 5) {
            pen.Blink = true;
        } else if (p == 22) {
            pen.Bold = false;
        } else if (p == 25) {
            pen.Blink = false;
        } else if (p >= 30 && p <= 37) {
            pen.Foreground = AnsiToVga[p - 30];
        } else if (p == 39) {
            pen.Foreground = 7;
        } else if (p >= 40 && p <= 47) {
            pen.Background = AnsiToVga[p - 40];
        } else if (p == 49) {
            pen.Background = 0;
        }
    }
}

class AnsiReader {
public:
    // Without an end-of-file mark find gives npos, and substr then keeps the whole text.
    explicit AnsiReader(std::string_view art) : Art(art.substr(0, art.find(EndOfFile))) {}

    Screen Read()
    {
        while (Position < Art.size()) {
            const char c = Art[Position++];
            if (c == Escape && Position < Art.size() && Art[Position] == '[') {
                ++Position;
                ReadControlSequence();
            } else if (c == '\r') {
                Column = 0;
            } else if (c == '\n') {
                Column = 0;
                ++Row;
            } else {
                Put(static_cast<uint8_t>(c));
            }
        }
        return Result;
    }

private:
    void Put(uint8_t character)
    {
        // The wrap waits for the next character. A line that fills the last column and then has
        // its own line end therefore moves down one row, not two.
        if (Column >= ScreenColumns) {
            Column = 0;
            ++Row;
        }
        // Nothing scrolls: characters below the last row are dropped, though the cursor still
        // advances.
        if (Row >= 0 && Row < ScreenRows) {
            Result.At(Row, Column) = Cell{character, Ink.Attribute(), true};
        }
        ++Column;
    }

    void ReadControlSequence()
    {
        // Starting with one 0 means parameters[0] exists even for a bare "m" or "H"; "1;31"
        // becomes {1, 31}.
        std::vector<int> parameters{0};
        while (Position < Art.size()) {
            const char c = Art[Position++];
            if (c >= '0' && c <= '9') {
                // The cap keeps a long run of digits from overflowing the int.
                parameters.back() = std::min(parameters.back() * 10 + (c - '0'), 9999);
            } else if (c == ';') {
                // Other bytes, such as '?', are skipped until a final byte arrives; a sequence cut
                // off by the end of the art does nothing.
                parameters.push_back(0);
            } else if (c >= 0x40 && c <= 0x7E) {
                Act(c, parameters);
                return;
            }
        }
    }

    void Act(char command, const std::vector<int>& parameters)
    {
        // A missing or zero count moves by one.
        const int count = std::max(parameters[0], 1);
        switch (command) {
        case 'm':
            ApplySgr(parameters, Ink);
            break;
        case 'A':
            Row = std::max(Row - count, 0);
            break;
        case 'B':
            Row = std::min(Row + count, ScreenRows - 1);
            break;
        case 'C':
            Column = std::min(Column + count, ScreenColumns - 1);
            break;
        case 'D':
            Column = std::max(Column - count, 0);
            break;
        case 'H':
        case 'f':
            // Positions count from 1 in the sequence and from 0 here: "5;10" gives row 4, column
            // 9, and missing values give the top left corner.
            Row = std::clamp(parameters[0], 1, ScreenRows) - 1;
            Column = std::clamp(parameters.size() > 1 ? parameters[1] : 1, 1, ScreenColumns) - 1;
            break;
        case 's':
            Saved = {Row, Column};
            break;
        case 'u':
            Row = Saved.first;
            Column = Saved.second;
            break;
        default:
            break;  // erase and mode commands do not change the picture
        }
    }

    std::string_view Art;
    size_t Position = 0;
    int Row = 0;
    int Column = 0;
    std::pair<int, int> Saved{0, 0};
    Pen Ink;
    Screen Result;
};

std::string SgrFor(uint8_t attribute)
{
    // Leading with a reset makes each sequence independent of the one before, so bold and blink
    // need no switching off. 0x1E becomes "0;1;33;44".
    std::string sgr = "\x1B[0";
    if (attribute & 0x08) {
        sgr += ";1";
    }
    if (attribute & 0x80) {
        sgr += ";5";
    }
    sgr += ";3" + std::to_string(VgaToAnsi[attribute & 7]);
    sgr += ";4" + std::to_string(VgaToAnsi[(attribute >> 4) & 7]) + "m";
    return sgr;
}

// Line ends, the end-of-file mark and Escape would be read as controls.
char Printable(uint8_t character)
{
    const bool control = character == '\n' || character == '\r' || character == EndOfFile || character == Escape;
    // A space in its place keeps the following cells in their columns.
    return control ? ' ' : static_cast<char>(character);
}

}  // namespace

Screen ParseAnsi(std::string_view art)
{
    return AnsiReader(art).Read();
}

std::string WriteAnsi(const Screen& screen)
{
    std::string out = "\x1B[0m\x1B[2J";
    // No attribute byte equals -1, so the first written cell sets its colour.
    int attribute = -1;
    for (int row = 0; row < ScreenRows; ++row) {
        int column = 0;
        bool rowStarted = false;
        for (int next = 0; next < ScreenColumns; ++next) {
            const Cell& cell = screen.At(row, next);
            if (!cell.Written) {
                continue;
            }
            if (!rowStarted) {
                // Each row with something in it is addressed outright, so the result does not
                // depend on where the previous row left the cursor.
                out += "\x1B[" + std::to_string(row + 1) + ";1H";
                rowStarted = true;
            }
            // Gaps are stepped over rather than filled with spaces, so they stay unwritten when
            // read back. After a cell in column 5, one in column 9 needs a move of 3.
            if (next > column) {
                out += "\x1B[" + std::to_string(next - column) + "C";
            }
            if (cell.Attribute != attribute) {
                attribute = cell.Attribute;
                out += SgrFor(cell.Attribute);
            }
            out += Printable(cell.Character);
            column = next + 1;
        }
    }
    out += "\x1B[0m\r\n";
    return out;
}

}  // namespace crunch
