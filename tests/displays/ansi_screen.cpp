/*
 * Turns terminal output back into a grid of cells. Write splits the bytes into escape sequences,
 * which go to Csi, and characters, which go to Put. Csi moves the cursor, clears the screen or
 * sets the colours; Put stores a character with the colours then in force. Cursor and colours last
 * from one Write to the next.
 */
#include "tests/displays/ansi_screen.h"

#include <algorithm>
#include <string>

#include "machine/host/pc/render/cp437.h"
#include "machine/host/pc/keys/utf8.h"

namespace test {
using host::DecodeUtf8;
using host::TerminalCell;
using host::UnicodeToCp437;
using host::Utf8SequenceLength;

namespace {

// The list starts with a zero, so it is never empty and a missing number reads as 0: "5;10" gives
// 5 and 10, "" gives 0.
std::vector<int> Numbers(std::string_view parameters)
{
    std::vector<int> numbers{0};
    for (char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = numbers.back() * 10 + (c - '0');
        }
    }
    return numbers;
}

}  // namespace

void AnsiScreen::Write(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = i + 2;
            while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
            Csi(bytes.substr(i + 2, end - i - 2), end < bytes.size() ? bytes[end] : 0);
            i = end + 1;
            continue;
        }
        // Capped so that a character cut off at the end does not read past the bytes.
        const size_t length = std::min(Utf8SequenceLength(lead), bytes.size() - i);
        const char32_t code = DecodeUtf8(bytes.substr(i, length));
        if (code == '\r') {
            Column = 0;
        } else if (code == '\n') {
            // Moves down only; the column stays until a carriage return.
            ++Row;
        } else {
            Put(code);
        }
        i += length;
    }
}

void AnsiScreen::Csi(std::string_view parameters, char final)
{
    const std::vector<int> numbers = Numbers(parameters);
    if (final == 'H') {
        // Positions count from 1 in the sequence and from 0 here: "3;5" gives row 2, column 4.
        // Zero or a missing number means 1.
        Row = std::max(numbers[0], 1) - 1;
        Column = numbers.size() > 1 ? std::max(numbers[1], 1) - 1 : 0;
    } else if (final == 'C') {
        Column = std::min(Column + std::max(numbers[0], 1), Screen.Columns - 1);
    } else if (final == 'J' && numbers[0] == 2) {
        for (TerminalCell& cell : Screen.Cells) {
            cell = TerminalCell{' ', Foreground, Background};
        }
    } else if (final == 'm') {
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (numbers[i] == 0) {
                Foreground = 0xAAAAAA;
                Background = 0;
            } else if ((numbers[i] == 38 || numbers[i] == 48) && i + 4 < numbers.size() && numbers[i + 1] == 2) {
                // Packs red, green and blue into one number: 255, 128, 0 gives 0xFF8000.
                const auto rgb = static_cast<uint32_t>(numbers[i + 2] << 16 | numbers[i + 3] << 8 | numbers[i + 4]);
                (numbers[i] == 38 ? Foreground : Background) = rgb;
                // Skips the numbers just used, which would otherwise be read as codes of their
                // own.
                i += 4;
            } else if ((numbers[i] == 38 || numbers[i] == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
                (numbers[i] == 38 ? Foreground : Background) = static_cast<uint32_t>(numbers[i + 2]);
                i += 2;
            } else if (numbers[i] / 10 == 3 || numbers[i] / 10 == 9) {
                // 31 gives colour 1, and the bright 91 gives 9.
                Foreground = static_cast<uint32_t>(numbers[i] % 10 + (numbers[i] >= 90 ? 8 : 0));
            } else if (numbers[i] / 10 == 4 || numbers[i] / 10 == 10) {
                Background = static_cast<uint32_t>(numbers[i] % 10 + (numbers[i] >= 100 ? 8 : 0));
            }
        }
    }
}

void AnsiScreen::Put(char32_t character)
{
    // Characters outside the grid are dropped; the screen does not scroll.
    if (Row < Screen.Rows && Column < Screen.Columns) {
        const int cp437 = character == ' ' ? ' ' : UnicodeToCp437(character);
        Screen.At(Column, Row) = TerminalCell{static_cast<uint8_t>(cp437 < 0 ? '?' : cp437), Foreground, Background};
    }
    // There is no wrapping: the cursor stays in the last column, and the next character overwrites
    // the one there.
    if (Column < Screen.Columns - 1) {
        ++Column;
    }
}

}  // namespace test
