#include "machine/host/terminal/text_mode_canvas.h"

#include <algorithm>
#include <array>

#include "machine/host/pc/render/scanline_renderer.h"
#include "machine/host/pc/render/text_geometry.h"

namespace host {
namespace {

// Where in a glyph to read its two colours: a dot that the glyph sets and
// one that it leaves clear, each on the scanline nearest the cell's middle
// (what the eye takes for the whole cell). -1: the glyph has no such dot.
struct SamplePoints {
    int8_t ForegroundScan = -1;
    int8_t ForegroundDot = 0;
    int8_t BackgroundScan = -1;
    int8_t BackgroundDot = 0;
};

int FirstDot(uint8_t bits)
{
    int dot = 0;
    while ((bits & (0x80 >> dot)) == 0) ++dot;
    return dot;
}

SamplePoints SamplePointsOf(const uint8_t* glyph, int cellHeight)
{
    SamplePoints points;
    const int middle = cellHeight / 2;
    for (int step = 0; step < 2 * cellHeight; ++step) {
        const int scan = step % 2 == 0 ? middle + step / 2 : middle - (step + 1) / 2;
        if (scan < 0 || scan >= cellHeight) {
            continue;
        }
        const uint8_t bits = glyph[scan];
        if (points.ForegroundScan < 0 && bits != 0) {
            points.ForegroundScan = static_cast<int8_t>(scan);
            points.ForegroundDot = static_cast<int8_t>(FirstDot(bits));
        }
        if (points.BackgroundScan < 0 && bits != 0xFF) {
            points.BackgroundScan = static_cast<int8_t>(scan);
            points.BackgroundDot = static_cast<int8_t>(FirstDot(static_cast<uint8_t>(~bits)));
        }
    }
    return points;
}

// The font can change between frames (programs redefine glyphs), so the
// points come from the character generator as it is now, worked out once a
// frame for each character that is on the screen.
class FontSamplePoints {
public:
    FontSamplePoints(const VgaState& vga, int cellHeight) : Vga(vga), CellHeight(cellHeight) {}

    const SamplePoints& Of(uint8_t character)
    {
        if (!Known[character]) {
            Points[character] =
                SamplePointsOf(Vga.Planes[TextPlane::Font].data() + character * GlyphSlotBytes, CellHeight);
            Known[character] = true;
        }
        return Points[character];
    }

private:
    const VgaState& Vga;
    int CellHeight;
    std::array<SamplePoints, 256> Points{};
    std::array<bool, 256> Known{};
};

// A cell with only one of its colours (a blank, a full block, a character
// blinked off) shows that colour in both.
TerminalCell SampleCell(const Picture& picture, const SamplePoints& points, int x0, int y0)
{
    TerminalCell cell;
    if (points.ForegroundScan >= 0) {
        cell.Foreground = picture.At(x0 + points.ForegroundDot, y0 + points.ForegroundScan);
    }
    if (points.BackgroundScan >= 0) {
        cell.Background = picture.At(x0 + points.BackgroundDot, y0 + points.BackgroundScan);
    }
    if (points.ForegroundScan < 0) {
        cell.Foreground = cell.Background;
    }
    if (points.BackgroundScan < 0) {
        cell.Background = cell.Foreground;
    }
    return cell;
}

// The beam drew this cell before its character was written (a screen that
// scrolls while the frame is drawn): the dots show one colour where the
// character has dots of both. They say nothing of this character, so its
// attribute's colours as they stand now take their place; a blinking
// character is left to its dots, which may rightly show it blinked off.
bool DrawnBeforeItsCharacter(const SamplePoints& points, const TerminalCell& cell, uint8_t attribute)
{
    return points.ForegroundScan >= 0 && points.BackgroundScan >= 0 && cell.Foreground == cell.Background &&
           (attribute & 0x80) == 0;
}

}  // namespace

TerminalCanvas TextModeCanvas(const VgaState& vga, const Picture& picture)
{
    const TextGeometry geometry = TextGeometryOf(vga);
    const int columns = std::min(geometry.Columns, picture.Width / geometry.CellWidth);
    const int rows = std::min(geometry.Rows, picture.Height / geometry.CellHeight);
    FontSamplePoints points(vga, geometry.CellHeight);
    const std::array<uint32_t, 16> colours = TextColours(vga);
    TerminalCanvas canvas(columns, rows);
    for (int row = 0; row < rows; ++row) {
        uint16_t address = FirstCellOfRow(geometry, row);
        for (int column = 0; column < columns; ++column, ++address) {
            const uint8_t character = vga.Planes[0][CellPlaneOffset(address)];
            const uint8_t attribute = vga.Planes[1][CellPlaneOffset(address)];
            const SamplePoints& glyph = points.Of(character);
            TerminalCell cell = SampleCell(picture, glyph, column * geometry.CellWidth, row * geometry.CellHeight);
            if (DrawnBeforeItsCharacter(glyph, cell, attribute)) {
                cell.Foreground = colours[attribute & 15];
                cell.Background = colours[(attribute >> 4) & 7];
            }
            cell.Character = character;
            canvas.At(column, row) = cell;
        }
    }
    return canvas;
}

}  // namespace host
