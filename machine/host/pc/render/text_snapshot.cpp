/*
 * Turns decoded cells into UTF-8 strings through one cell loop: the row and whole-screen functions
 * all end in RowText over a cell pointer, and only the path through RowLine can drop trailing
 * blanks.
 */
#include "machine/host/pc/render/text_snapshot.h"

#include "machine/host/pc/render/cp437.h"

namespace host {

std::string RowText(const ScreenCell* cells, int columns)
{
    std::string text;
    for (int column = 0; column < columns; ++column) {
        text += Cp437AsUtf8(cells[column].Character);
    }
    return text;
}

std::string RowText(const ScreenRow& row)
{
    return RowText(row.Cells.data(), static_cast<int>(row.Cells.size()));
}

std::vector<std::string> TextScreenRows(const TextScreen& screen)
{
    std::vector<std::string> rows;
    for (int row = 0; row < screen.Rows; ++row) {
        rows.push_back(RowText(screen.Row(row), screen.Columns));
    }
    return rows;
}

std::string TextScreenText(const TextScreen& screen)
{
    std::string text;
    for (const std::string& row : TextScreenRows(screen)) {
        text += row;
        text += '\n';
    }
    return text;
}

std::string RowLine(const std::string& rowText, bool trimmed)
{
    // In an all-blank row the search gives npos, whose + 1 wraps to 0, so the trimmed line is just
    // the line feed; "AB  " has its last non-blank at 1 and keeps 2 characters.
    return (trimmed ? rowText.substr(0, rowText.find_last_not_of(' ') + 1) : rowText) + '\n';
}

std::string UsedTextScreenText(const TextScreen& screen, bool trimmed)
{
    std::string text;
    for (int row = 0; row < screen.RowsInUse; ++row) {
        text += RowLine(RowText(screen.Row(row), screen.Columns), trimmed);
    }
    return text;
}

}  // namespace host
