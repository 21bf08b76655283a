/*
 * Reads the text screen straight from the VGA planes and registers, row by row, as UTF-8 strings;
 * a graphics mode gives no rows and so an empty text.
 */
#include "machine/host/pc/text_snapshot.h"

#include "machine/host/pc/cp437.h"
#include "machine/host/pc/text_geometry.h"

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
        // Cell addresses wrap at 16 bits, here and in ++cell below. With start 0 and pitch 80, row
        // 2 begins at cell 160, plane offset 320.
        auto cell = static_cast<uint16_t>(geometry.StartAddress + row * geometry.RowPitch);
        for (int column = 0; column < geometry.Columns; ++column, ++cell) {
            text += Cp437AsUtf8(vga.Planes[0][CellPlaneOffset(cell)]);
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

}  // namespace host
