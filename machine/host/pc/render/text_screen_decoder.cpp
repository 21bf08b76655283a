/*
 * Turns character and attribute memory into cells with the two colours the beam gave them, plus
 * colour bands, the cursor and the count of rows in use. Each scanline first gets a look, taken
 * from the key the renderer left in the picture or else from the registers as they stand. Rows are
 * then decoded by sampling those looks at the scanlines where each glyph shows its dots. The
 * cursor's colour is read from the decoded cells, and the row count needs the cursor, so the order
 * of the steps matters.
 */
#include "machine/host/pc/render/text_screen_decoder.h"

#include <algorithm>
#include <array>

#include "machine/host/pc/render/scanline_renderer.h"
#include "machine/host/pc/render/text_cursor.h"
#include "machine/host/pc/render/text_geometry.h"

namespace host {
namespace {

// Where in a glyph its two colours show: a scanline on which the glyph sets
// a dot and one on which it leaves one clear, each nearest the cell's middle
// (what the eye takes for the whole cell). -1: the glyph has no such dot.
struct SamplePoints {
    int8_t ForegroundScan = -1;
    int8_t BackgroundScan = -1;
};

// Walks outwards from the middle, upwards first: for a height of 16 the order is 8, 7, 9, 6, 10
// and so on. The first hit of each kind is thus the nearest. Twice the height in steps reaches
// both edges, and scans outside the cell are skipped.
SamplePoints SamplePointsOf(const uint8_t* glyph, int cellHeight)
{
    SamplePoints points;
    const int middle = cellHeight / 2;
    for (int step = 0; step < 2 * cellHeight; ++step) {
        const int scan = step % 2 == 0 ? middle + step / 2 : middle - (step + 1) / 2;
        if (scan < 0 || scan >= cellHeight) {
            continue;
        }
        if (points.ForegroundScan < 0 && glyph[scan] != 0) {
            points.ForegroundScan = static_cast<int8_t>(scan);
        }
        if (points.BackgroundScan < 0 && glyph[scan] != 0xFF) {
            points.BackgroundScan = static_cast<int8_t>(scan);
        }
    }
    return points;
}

// The font can change between frames (programs redefine glyphs), so the
// points come from the character generator as it is now, worked out once a
// decoding for each character that is on the screen.
class FontSamplePoints {
public:
    FontSamplePoints(const VgaState& vga, int cellHeight) : Font(vga.Planes[TextPlane::Font].data()), Height(cellHeight)
    {
    }

    const SamplePoints& Of(uint8_t character)
    {
        if (!Known[character]) {
            Points[character] = SamplePointsOf(Font + character * GlyphSlotBytes, Height);
            Known[character] = true;
        }
        return Points[character];
    }

private:
    // Points into the VGA's font plane without owning it, so the VGA state must outlive this
    // object.
    const uint8_t* Font;
    int Height;
    std::array<SamplePoints, 256> Points{};
    // A separate flag, because -1 in Points is a valid result and cannot mean "not worked out
    // yet".
    std::array<bool, 256> Known{};
};

// How the beam drew one scanline: the attribute colours and the blink.
struct LineLook {
    // Not owned: points into a picture's line key or at the caller's standing colours, which must
    // both outlive the look.
    const std::array<uint32_t, 16>* Colours;
    bool BlinkEnabled;
};
using LineLooks = std::array<LineLook, DisplayedLines>;

// Each line as its key says the beam drew it in a text mode, else as `standing`.
void LooksOfLines(const Picture& picture, const LineLook& standing, LineLooks& looks)
{
    looks.fill(standing);
    const int keys = std::min<int>(DisplayedLines, static_cast<int>(picture.LineKeys.size()));
    for (int line = 0; line < keys; ++line) {
        const TextLineKey& key = picture.LineKeys[static_cast<size_t>(line)];
        // A key with no columns holds no text line, so its line keeps the standing look.
        if (key.Columns > 0) {
            looks[static_cast<size_t>(line)] = {&key.Colours, key.BlinkEnabled};
        }
    }
}

// The two colours may come from different scanlines, so a palette changed in mid-cell gives each
// the colours of its own line.
ScreenCell CellOf(uint8_t character, uint8_t attribute, const SamplePoints& points, const LineLook& foregroundLine,
                  const LineLook& backgroundLine, bool blinkOff)
{
    ScreenCell cell{character, attribute, 0, 0};
    if (points.ForegroundScan >= 0) {
        // A character blinked off has its dots drawn in the background colour, so both colours
        // come out equal when the palette is the same on both lines.
        const bool hidden = foregroundLine.BlinkEnabled && blinkOff && (attribute & TextAttribute::Blink) != 0;
        const int colour = hidden ? TextAttribute::Background(attribute, true) : TextAttribute::Foreground(attribute);
        cell.Foreground = (*foregroundLine.Colours)[colour];
    }
    if (points.BackgroundScan >= 0) {
        cell.Background = (*backgroundLine.Colours)[TextAttribute::Background(attribute, backgroundLine.BlinkEnabled)];
    }
    // At most one of the two points is missing, since no glyph byte is both 0 and 0xFF; the colour
    // copied here is therefore already set.
    if (points.ForegroundScan < 0) {
        cell.Foreground = cell.Background;
    }
    if (points.BackgroundScan < 0) {
        cell.Background = cell.Foreground;
    }
    return cell;
}

// What decoding a screen's rows needs, worked out once for all of them.
struct RowDecoding {
    const VgaState& Vga;
    TextGeometry Geometry;
    FontSamplePoints Points;
    const LineLooks& Looks;
    bool BlinkOff;
};

void DecodeRow(RowDecoding& decoding, int row, ScreenCell* cells)
{
    const TextGeometry& geometry = decoding.Geometry;
    const LineLook* rowLooks = decoding.Looks.data() + row * geometry.CellHeight;
    // The 16-bit address wraps from 0xFFFF to 0 within a row too.
    uint16_t address = FirstCellOfRow(geometry, row);
    for (int column = 0; column < geometry.Columns; ++column, ++address) {
        const uint16_t offset = CellPlaneOffset(address);
        const uint8_t character = decoding.Vga.Planes[TextPlane::Characters][offset];
        const uint8_t attribute = decoding.Vga.Planes[TextPlane::Attributes][offset];
        const SamplePoints& points = decoding.Points.Of(character);
        // A missing point (-1) is raised to 0 only to keep the index valid; CellOf does not read
        // that look.
        cells[column] = CellOf(character, attribute, points, rowLooks[std::max<int>(points.ForegroundScan, 0)],
                               rowLooks[std::max<int>(points.BackgroundScan, 0)], decoding.BlinkOff);
    }
}

void DecodeBands(const TextScreen& screen, int cellHeight, const LineLooks& looks, std::vector<ColourBand>& bands)
{
    bands.clear();
    for (int line = 0; line < screen.Rows * cellHeight; ++line) {
        // Compares the colours themselves, not the pointers, because lines with separate keys
        // often hold equal palettes.
        if (bands.empty() || bands.back().Colours != *looks[line].Colours) {
            bands.push_back({line, *looks[line].Colours});
        }
    }
}

ScreenCursor CursorOf(const RowDecoding& decoding, const TextScreen& screen)
{
    const TextCursor at = TextCursorOf(decoding.Vga, decoding.Geometry);
    ScreenCursor cursor{at.Column, at.Row, at.Shown, 0};
    if (at.Row >= 0) {
        // The shape may start below the cell's last scanline, so the scan is clamped to stay
        // within the cursor's row.
        const int scan = std::min(CursorShapeOf(decoding.Vga).First, decoding.Geometry.CellHeight - 1);
        const LineLook& look = decoding.Looks[at.Row * decoding.Geometry.CellHeight + scan];
        cursor.Colour = (*look.Colours)[TextAttribute::Foreground(screen.At(at.Column, at.Row).Attribute)];
    }
    return cursor;
}

bool IsBlankCharacter(uint8_t character)
{
    return character == ' ' || character == 0x00 || character == 0xFF;
}

int RowsInUse(const TextScreen& screen)
{
    // A cursor past column 0 makes its row count even if blank: at column 3 of row 5 the count
    // starts at 6 and only lower rows are searched. At column 0 the characters alone decide.
    int used = screen.Cursor.Column > 0 ? screen.Cursor.Row + 1 : 0;
    for (int row = used; row < screen.Rows; ++row) {
        const ScreenCell* cells = screen.Row(row);
        if (std::any_of(cells, cells + screen.Columns,
                        [](const ScreenCell& cell) { return !IsBlankCharacter(cell.Character); })) {
            used = row + 1;
        }
    }
    return used;
}

// Leaves ScrolledOff alone, since those rows count in graphics modes too.
void ClearToGraphics(TextScreen& screen)
{
    screen.Columns = 0;
    screen.Rows = 0;
    screen.Cells.clear();
    screen.Bands.clear();
    screen.Cursor = {};
    screen.RowsInUse = 0;
}

}  // namespace

void DecodeTextScreen(const VgaState& vga, const Picture& picture, uint64_t frame, TextScreen& screen)
{
    if (IsGraphicsMode(vga)) {
        ClearToGraphics(screen);
        return;
    }
    const std::array<uint32_t, 16> standing = TextColours(vga);
    LineLooks looks;
    LooksOfLines(picture, {&standing, BlinkEnabled(vga)}, looks);
    const TextGeometry geometry = TextGeometryOf(vga);
    RowDecoding decoding{vga, geometry, {vga, geometry.CellHeight}, looks, CharactersBlinkedOff(frame)};
    screen.Columns = geometry.Columns;
    screen.Rows = geometry.Rows;
    // Keeps the storage from frame to frame; the loop below overwrites every cell.
    screen.Cells.resize(static_cast<size_t>(geometry.Columns) * geometry.Rows);
    for (int row = 0; row < geometry.Rows; ++row) {
        DecodeRow(decoding, row, &screen.Cells[static_cast<size_t>(row) * geometry.Columns]);
    }
    DecodeBands(screen, geometry.CellHeight, looks, screen.Bands);
    screen.Cursor = CursorOf(decoding, screen);
    screen.RowsInUse = RowsInUse(screen);
}

TextScreen TextScreenOf(const VgaState& vga)
{
    TextScreen screen;
    DecodeTextScreen(vga, Picture{}, 0, screen);
    return screen;
}

// Decodes with the blink phase on, so a blinking character keeps its own foreground colour. The
// row is counted from the current start address and must be on the screen, as it also indexes the
// line looks.
ScreenRow ScreenRowOf(const VgaState& vga, int row)
{
    const std::array<uint32_t, 16> standing = TextColours(vga);
    LineLooks looks;
    LooksOfLines(Picture{}, {&standing, BlinkEnabled(vga)}, looks);
    const TextGeometry geometry = TextGeometryOf(vga);
    RowDecoding decoding{vga, geometry, {vga, geometry.CellHeight}, looks, false};
    ScreenRow decoded{std::vector<ScreenCell>(static_cast<size_t>(geometry.Columns))};
    DecodeRow(decoding, row, decoded.Cells.data());
    return decoded;
}

}  // namespace host
