#include "machine/host/pc/render/text_snapshot.h"

#include "machine/host/pc/render/cp437.h"
#include "machine/host/pc/render/text_cursor.h"
#include "machine/host/pc/render/text_geometry.h"

namespace host {

std::vector<std::string> TextScreenRows(const VgaState& vga)
{
    std::vector<std::string> rows;
    if (IsGraphicsMode(vga)) {
        return rows;
    }
    const TextGeometry geometry = TextGeometryOf(vga);
    for (int row = 0; row < geometry.Rows; ++row) {
        std::string text;
        uint16_t cell = FirstCellOfRow(geometry, row);
        for (int column = 0; column < geometry.Columns; ++column, ++cell) {
            text += Cp437AsUtf8(vga.Planes[TextPlane::Characters][CellPlaneOffset(cell)]);
        }
        rows.push_back(std::move(text));
    }
    return rows;
}

std::string TextScreenText(const VgaState& vga)
{
    std::string text;
    for (const std::string& row : TextScreenRows(vga)) {
        text += row;
        text += '\n';
    }
    return text;
}

namespace {

bool IsBlankCharacter(uint8_t character)
{
    return character == ' ' || character == 0x00 || character == 0xFF;
}

}  // namespace

int TextRowsInUse(const VgaState& vga)
{
    if (IsGraphicsMode(vga)) {
        return 0;
    }
    const TextGeometry geometry = TextGeometryOf(vga);
    const TextCursor cursor = TextCursorOf(vga, geometry);
    int used = cursor.Column > 0 ? cursor.Row + 1 : 0;
    for (int row = used; row < geometry.Rows; ++row) {
        uint16_t cell = FirstCellOfRow(geometry, row);
        for (int column = 0; column < geometry.Columns; ++column, ++cell) {
            if (!IsBlankCharacter(vga.Planes[TextPlane::Characters][CellPlaneOffset(cell)])) {
                used = row + 1;
                break;
            }
        }
    }
    return used;
}

std::string UsedTextScreenText(const VgaState& vga, bool trimmed)
{
    const std::vector<std::string> rows = TextScreenRows(vga);
    const int used = TextRowsInUse(vga);
    std::string text;
    for (int row = 0; row < used; ++row) {
        const std::string& cells = rows[static_cast<size_t>(row)];
        text += trimmed ? cells.substr(0, cells.find_last_not_of(' ') + 1) : cells;
        text += '\n';
    }
    return text;
}

}  // namespace host
