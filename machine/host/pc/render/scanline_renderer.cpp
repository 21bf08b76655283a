#include "machine/host/pc/render/scanline_renderer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "machine/host/pc/render/text_geometry.h"

namespace host {
namespace {

constexpr std::array<uint8_t, 64> MakeIntensityTable()
{
    std::array<uint8_t, 64> table{};
    for (uint8_t value = 0; value < 64; ++value) {
        table[value] = DacTo8Bit(value);
    }
    return table;
}

constexpr std::array<uint8_t, 64> Intensity = MakeIntensityTable();

uint32_t DacRgb(const DacColour& colour)
{
    return (uint32_t{Intensity[colour.Red & 63]} << 16) | (uint32_t{Intensity[colour.Green & 63]} << 8) |
           Intensity[colour.Blue & 63];
}

bool IsLineGraphicsCharacter(uint8_t character)
{
    return (character & 0xE0) == 0xC0;
}

// A mode change within a frame draws lines of the other kind into a picture
// sized for the first.
template <class Key>
Key& DrawnFrom(std::vector<Key>& keys, int line)
{
    keys.resize(std::max(keys.size(), size_t{DisplayedLines}));
    return keys[static_cast<size_t>(line)];
}

// Numbers for drawings and colour tables, never the same twice in a process,
// so a picture's keys are never taken for those of another renderer.
uint64_t NewNumber()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Copies the blocks of `drawn` that differ from `dots` into it; which they were.
uint32_t TakeChangedBlocks(const uint32_t* drawn, uint32_t* dots, int width)
{
    uint32_t changed = 0;
    for (int first = 0, block = 0; first < width; first += ChangeBlockDots, ++block) {
        const auto bytes = static_cast<size_t>(std::min(ChangeBlockDots, width - first)) * sizeof(uint32_t);
        if (std::memcmp(drawn + first, dots + first, bytes) != 0) {
            std::memcpy(dots + first, drawn + first, bytes);
            changed |= 1u << block;
        }
    }
    return changed;
}

// Write counts summed over the blocks of a plane from offset `first` to
// `last` (wrapping at 64 KiB).
uint64_t WritesBetween(const VgaState& vga, int plane, uint16_t first, uint16_t last)
{
    constexpr int shift = VgaState::WriteBlockShift;
    constexpr int blockMask = (65536 >> shift) - 1;
    uint64_t writes = 0;
    const int blocks = ((last >> shift) - (first >> shift)) & blockMask;
    for (int block = 0; block <= blocks; ++block) {
        writes += vga.BlockWrites[plane][((first >> shift) + block) & blockMask];
    }
    return writes;
}

uint64_t CellWrites(const VgaState& vga, uint16_t firstCell, int columns)
{
    const uint16_t first = CellPlaneOffset(firstCell);
    const auto last = static_cast<uint16_t>(CellPlaneOffset(static_cast<uint16_t>(firstCell + columns - 1)) + 1);
    return WritesBetween(vga, TextPlane::Characters, first, last) +
           WritesBetween(vga, TextPlane::Attributes, first, last);
}

// `rowBlinks` comes from the line's last drawing, which stands while nothing
// writes its cells.
TextLineKey TextLineKeyOf(const VgaState& vga, const TextGeometry& geometry, int line, uint64_t frame,
                          uint16_t cursorAddress, int width, bool rowBlinks)
{
    const uint8_t mode = vga.Attribute[AttributeRegister::ModeControl];
    TextLineKey key;
    key.CellWidth = geometry.CellWidth;
    key.Columns = std::min(geometry.Columns, width / geometry.CellWidth);
    key.Width = width;
    key.Colours = TextColours(vga);
    key.LineGraphics = (mode & AttributeMode::LineGraphics) != 0 && geometry.CellWidth == 9;
    key.BlinkEnabled = BlinkEnabled(vga);
    key.RowBlinks = rowBlinks;
    key.BlinkedOff = rowBlinks && CharactersBlinkedOff(frame);
    key.FirstCell = FirstCellOfRow(geometry, line / geometry.CellHeight);
    const bool cursorOn = CursorShapeOf(vga).Covers(line % geometry.CellHeight) && !CursorBlinkedOff(frame);
    if (cursorOn && static_cast<uint16_t>(cursorAddress - key.FirstCell) < key.Columns) {
        key.Cursor = cursorAddress;
    }
    key.CellWrites = CellWrites(vga, key.FirstCell, key.Columns);
    key.FontWrites = vga.PlaneWrites[TextPlane::Font];
    return key;
}

// Draws the cells of one line; true when one of them blinks.
bool DrawTextLine(const VgaState& vga, const TextLineKey& key, int scan, bool blinkOff, uint32_t* dots)
{
    const uint8_t* characters = vga.Planes[TextPlane::Characters].data();
    const uint8_t* attributes = vga.Planes[TextPlane::Attributes].data();
    const uint8_t* glyphRows = vga.Planes[TextPlane::Font].data() + scan;
    uint32_t* const end = dots + key.Width;
    bool blinkingCell = false;
    uint16_t cell = key.FirstCell;
    for (int column = 0; column < key.Columns; ++column, ++cell) {
        const uint16_t offset = CellPlaneOffset(cell);
        const uint8_t character = characters[offset];
        const uint8_t attribute = attributes[offset];
        // Bits 8-1 the glyph row, bit 0 the 9th dot.
        uint32_t bits = uint32_t{glyphRows[character * GlyphSlotBytes]} << 1;
        const int background = TextAttribute::Background(attribute, key.BlinkEnabled);
        if (key.BlinkEnabled && (attribute & TextAttribute::Blink)) {
            blinkingCell = true;
            if (blinkOff) {
                bits = 0;
            }
        }
        if (cell == key.Cursor) {
            bits = 0x1FE;
        }
        // The 9th dot copies the 8th for the line-drawing characters C0h-DFh.
        if (key.LineGraphics && IsLineGraphicsCharacter(character) && (bits & 2)) {
            bits |= 1;
        }
        const uint32_t foregroundRgb = key.Colours[TextAttribute::Foreground(attribute)];
        const uint32_t backgroundRgb = key.Colours[background];
        for (int dot = 0; dot < key.CellWidth; ++dot) {
            dots[dot] = (bits & (0x100u >> dot)) ? foregroundRgb : backgroundRgb;
        }
        dots += key.CellWidth;
    }
    // A mid-frame switch to 8-dot cells leaves a black margin.
    std::fill(dots, end, 0u);
    return blinkingCell;
}

// The palette indexes of `count` chain-4 pixels from `address` on into
// `indexes`; whether they were the ones there. Four pixels from a multiple of
// 4 are one offset in each plane, gathered into a word and compared as one.
bool TakeIndexes(const VgaState& vga, uint32_t address, int count, uint8_t* indexes)
{
    uint32_t difference = 0;
    int i = 0;
    if ((address & 3) == 0 && address + static_cast<uint32_t>(count) <= 0x10000) {
        const uint8_t* const plane0 = vga.Planes[0].data() + address;
        const uint8_t* const plane1 = vga.Planes[1].data() + address;
        const uint8_t* const plane2 = vga.Planes[2].data() + address;
        const uint8_t* const plane3 = vga.Planes[3].data() + address;
        for (; i + 4 <= count; i += 4) {
            // The host is little-endian: pixel i + k is byte k of the word.
            const uint32_t quad =
                uint32_t{plane0[i]} | uint32_t{plane1[i]} << 8 | uint32_t{plane2[i]} << 16 | uint32_t{plane3[i]} << 24;
            uint32_t stored = 0;
            std::memcpy(&stored, indexes + i, 4);
            difference |= quad ^ stored;
            std::memcpy(indexes + i, &quad, 4);
        }
    }
    for (; i < count; ++i) {
        const uint32_t at = (address + static_cast<uint32_t>(i)) & 0xFFFF;
        const uint8_t index = vga.Planes[at & 3][at & ~3u];
        difference |= index ^ indexes[i];
        indexes[i] = index;
    }
    return difference == 0;
}

constexpr int BlockPixels = ChangeBlockDots / 2;  // a mode 13h pixel is 2 displayed dots

// The kept dots of a mode 13h pixel: 1, or 2 in a picture begun in a text mode.
int PixelDots(const Picture& picture)
{
    return 2 / picture.DotWidth;
}

// Where the piece of a row from pixel `first` ends: at the end of its write
// block, or of the row's `pixels`.
int PieceEnd(uint32_t rowAddress, int first, int pixels)
{
    const uint32_t pieceAddress = (rowAddress + static_cast<uint32_t>(first)) & 0xFFFF;
    return std::min(pixels,
                    first + static_cast<int>(VgaState::WriteBlockBytes - pieceAddress % VgaState::WriteBlockBytes));
}

uint64_t PieceWrites(const VgaState& vga, uint32_t rowAddress, int first)
{
    return vga.AnyPlaneBlockWrites[((rowAddress + static_cast<uint32_t>(first)) & 0xFFFF) >> VgaState::WriteBlockShift];
}

// Whether `count` bytes at `a` and `b` are the same: a change block's
// indexes, too few for a call to memcmp to pay.
bool SameBytes(const uint8_t* a, const uint8_t* b, int count)
{
    uint64_t difference = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t wordA = 0;
        uint64_t wordB = 0;
        std::memcpy(&wordA, a + i, 8);
        std::memcpy(&wordB, b + i, 8);
        difference |= wordA ^ wordB;
    }
    for (; i < count; ++i) {
        difference |= a[i] ^ b[i];
    }
    return difference == 0;
}

// Whether a line of `pixels` from `rowAddress` in colours number `colours`
// shows what `above` shows: it was drawn from the same row in the same
// colours, and nothing has written the row since.
bool ShowsTheLineAbove(const VgaState& vga, const GraphicsLineKey& above, uint32_t rowAddress, int pixels,
                       uint64_t colours)
{
    if (above.RowAddress != rowAddress || above.Pixels != pixels || above.Colours != colours) {
        return false;
    }
    for (int first = 0, piece = 0; first < pixels; ++piece) {
        if (PieceWrites(vga, rowAddress, first) != above.Writes[piece]) {
            return false;
        }
        first = PieceEnd(rowAddress, first, pixels);
    }
    return true;
}

// Whether line `line` was drawn from the same palette indexes in the same
// colours as the line above, from another row (a plain background).
bool SameIndexesAsAbove(const Picture& picture, int line)
{
    if (line == 0) {
        return false;
    }
    const GraphicsLineKey& key = picture.GraphicsLineKeys[static_cast<size_t>(line)];
    const GraphicsLineKey& above = picture.GraphicsLineKeys[static_cast<size_t>(line) - 1];
    return key.Colours == above.Colours && key.Pixels == above.Pixels &&
           std::memcmp(key.Indexes.data(), above.Indexes.data(), static_cast<size_t>(key.Pixels)) == 0;
}

// A picture begun with wide dots, laid out again with every displayed dot,
// as new to its displays: the lines drawn so far keep their dots and keys.
void KeepEveryDisplayedDot(Picture& picture)
{
    picture.Dots = EveryDisplayedDot(picture).Dots;
    picture.DotWidth = 1;
    picture.DrawnOver = 0;
}

// `count` pixels of palette indexes `indexes` as `pixelDots` dots each.
void DrawPixels(const std::array<uint32_t, 256>& colours, const uint8_t* indexes, int count, int pixelDots,
                uint32_t* dots)
{
    if (pixelDots == 1) {
        for (int i = 0; i < count; ++i) {
            dots[i] = colours[indexes[i]];
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::fill_n(dots + i * pixelDots, pixelDots, colours[indexes[i]]);
    }
}

}  // namespace

std::array<uint32_t, 16> TextColours(const VgaState& vga)
{
    std::array<uint32_t, 16> colours{};
    for (int colour = 0; colour < 16; ++colour) {
        colours[colour] = DacRgb(vga.Dac[DacIndexOfColour(vga, colour) & vga.DacMask]);
    }
    return colours;
}

void ScanlineRenderer::BeginFrame(const VgaState& vga, Picture& picture)
{
    const bool graphics = IsGraphicsMode(vga);
    const int width = graphics ? 2 * GraphicsPixels : TextColumns * TextGeometryOf(vga).CellWidth;
    const int dotWidth = graphics ? 2 : 1;
    const bool sameSize = picture.Width == width && picture.Height == DisplayedLines && picture.DotWidth == dotWidth;
    picture.DrawnOver = sameSize ? picture.Drawing : 0;
    picture.Drawing = NewNumber();
    picture.Width = width;
    picture.Height = DisplayedLines;
    picture.DotWidth = dotWidth;
    picture.Dots.resize(static_cast<size_t>(picture.LineDots()) * DisplayedLines);
    picture.ChangedBlocks.assign(DisplayedLines, 0);
    picture.RepeatsLineAbove.assign(DisplayedLines, 0);
    if (!sameSize) {
        // The dots of the old size no longer stand where their keys say.
        picture.LineKeys.clear();
        picture.GraphicsLineKeys.clear();
    }
    if (graphics) {
        picture.LineKeys.clear();
        picture.GraphicsLineKeys.resize(DisplayedLines);
    } else {
        picture.GraphicsLineKeys.clear();
        picture.LineKeys.resize(DisplayedLines);
    }
}

void ScanlineRenderer::RenderLine(const VgaState& vga, int line, uint64_t frame, uint16_t cursorAddress,
                                  Picture& picture)
{
    if (line < 0 || line >= picture.Height) {
        return;
    }
    // A line drawn in one kind of mode no longer holds the dots its key of
    // the other kind says: that key is marked as none (no cells, no colours).
    const auto at = static_cast<size_t>(line);
    if (IsGraphicsMode(vga)) {
        if (at < picture.LineKeys.size()) {
            picture.LineKeys[at].CellWidth = 0;
        }
        RenderGraphicsLine(vga, line, picture);
    } else {
        if (at < picture.GraphicsLineKeys.size()) {
            picture.GraphicsLineKeys[at].Colours = 0;
        }
        RenderTextLine(vga, line, frame, cursorAddress, picture);
    }
}

// A line is drawn again only when what decides its dots has changed since it
// was last drawn.
void ScanlineRenderer::RenderTextLine(const VgaState& vga, int line, uint64_t frame, uint16_t cursorAddress,
                                      Picture& picture)
{
    if (picture.DotWidth != 1) {
        // Begun in mode 13h: the text needs every displayed dot.
        KeepEveryDisplayedDot(picture);
    }
    const TextGeometry geometry = TextGeometryOf(vga);
    TextLineKey& drawn = DrawnFrom(picture.LineKeys, line);
    TextLineKey key = TextLineKeyOf(vga, geometry, line, frame, cursorAddress, picture.Width, drawn.RowBlinks);
    if (key == drawn) {
        return;
    }
    const int scan = line % geometry.CellHeight;
    const bool blinkOff = CharactersBlinkedOff(frame);
    Line.resize(static_cast<size_t>(key.Width));
    key.RowBlinks = DrawTextLine(vga, key, scan, blinkOff, Line.data());
    key.BlinkedOff = key.RowBlinks && blinkOff;
    drawn = key;
    uint32_t* dots = picture.Line(line);
    picture.ChangedBlocks[static_cast<size_t>(line)] |= TakeChangedBlocks(Line.data(), dots, key.Width);
}

void ScanlineRenderer::UpdateGraphicsColours(const VgaState& vga)
{
    if (GraphicsColoursNumber != 0 && CachedDacMask == vga.DacMask &&
        std::memcmp(CachedDac.data(), vga.Dac.data(), sizeof CachedDac) == 0) {
        return;
    }
    CachedDac = vga.Dac;
    CachedDacMask = vga.DacMask;
    GraphicsColoursNumber = NewNumber();
    for (int index = 0; index < 256; ++index) {
        GraphicsColours[index] = DacRgb(vga.Dac[index & vga.DacMask]);
    }
}

// Mode 13h: the CRTC counts doublewords, so the start address and the
// offset register (CRTC 13h, in units of 8 bytes here) are scaled by 4 and 8;
// each of the 320 pixels of a row is one dot of the picture, shown 2 wide
// (Picture::DotWidth), and CRTC 09h repeats each
// row (bits 0-4, plus bit 7's scan doubling). In chain-4 a write block holds
// 64 consecutive pixels (16 in each plane): a piece of the row whose blocks
// nothing has written since is not looked at, and in the others only the
// pixels whose palette index changed are drawn again, unless the row's place
// or the colours changed. A line that shows what the line above shows (the
// same row in the same colours, unwritten since) takes its dots from it, and
// the picture says so (Picture::RepeatsLineAbove).
void ScanlineRenderer::RenderGraphicsLine(const VgaState& vga, int line, Picture& picture)
{
    UpdateGraphicsColours(vga);
    const int width = picture.Width;
    const int rowHeight = CharacterHeight(vga) << (ScanDoubled(vga) ? 1 : 0);
    const uint32_t start = uint32_t{CrtcStartAddress(vga)} * 4;
    const uint32_t rowAddress = start + static_cast<uint32_t>(line / rowHeight) * vga.Crtc[CrtcRegister::Offset] * 8;
    const int pixels = std::min(GraphicsPixels, picture.LineDots() / PixelDots(picture));
    GraphicsLineKey& drawn = DrawnFrom(picture.GraphicsLineKeys, line);
    const bool sameLayout =
        drawn.RowAddress == rowAddress && drawn.Pixels == pixels && drawn.Colours == GraphicsColoursNumber;
    uint32_t changed = sameLayout ? 0 : BlocksOfDots(0, width);
    const bool likeAbove = line > 0 && ShowsTheLineAbove(vga, picture.GraphicsLineKeys[static_cast<size_t>(line) - 1],
                                                         rowAddress, pixels, GraphicsColoursNumber);
    if (likeAbove) {
        changed |= TakeLineAbove(picture, line, sameLayout);
    } else {
        changed |= DrawRow(vga, rowAddress, pixels, sameLayout, picture, line);
    }
    drawn.RowAddress = rowAddress;
    drawn.Pixels = pixels;
    drawn.Colours = GraphicsColoursNumber;
    picture.RepeatsLineAbove[static_cast<size_t>(line)] = likeAbove || SameIndexesAsAbove(picture, line);
    picture.ChangedBlocks[static_cast<size_t>(line)] |= changed;
}

// The pixels of line `line` whose palette indexes changed (all of them when
// not `sameLayout`) drawn from the row at `rowAddress`; the blocks changed.
uint32_t ScanlineRenderer::DrawRow(const VgaState& vga, uint32_t rowAddress, int pixels, bool sameLayout,
                                   Picture& picture, int line) const
{
    GraphicsLineKey& drawn = picture.GraphicsLineKeys[static_cast<size_t>(line)];
    const int pixelDots = PixelDots(picture);
    uint32_t* dots = picture.Line(line);
    uint32_t changed = 0;
    for (int first = 0, piece = 0; first < pixels; ++piece) {
        const int end = PieceEnd(rowAddress, first, pixels);
        const uint64_t writes = PieceWrites(vga, rowAddress, first);
        if (sameLayout && writes == drawn.Writes[piece]) {
            first = end;
            continue;
        }
        drawn.Writes[piece] = writes;
        // A change block's pixels at a time: drawn only when one of their
        // indexes changed.
        for (int x = first; x < end;) {
            const int stop = std::min(end, (x / BlockPixels + 1) * BlockPixels);
            const uint32_t address = (rowAddress + static_cast<uint32_t>(x)) & 0xFFFF;
            const bool same = TakeIndexes(vga, address, stop - x, &drawn.Indexes[x]);
            if (!sameLayout || !same) {
                DrawPixels(GraphicsColours, &drawn.Indexes[x], stop - x, pixelDots, dots + x * pixelDots);
                changed |= 1u << (x / BlockPixels);
            }
            x = stop;
        }
        first = end;
    }
    if (!sameLayout) {
        std::fill(dots + pixels * pixelDots, dots + picture.LineDots(), 0u);
    }
    return changed;
}

// Line `line` as the line above shows it (ShowsTheLineAbove): its dots and
// indexes copied where they differ (everywhere when not `sameLayout`); the
// blocks changed.
uint32_t ScanlineRenderer::TakeLineAbove(Picture& picture, int line, bool sameLayout)
{
    GraphicsLineKey& drawn = picture.GraphicsLineKeys[static_cast<size_t>(line)];
    const GraphicsLineKey& above = picture.GraphicsLineKeys[static_cast<size_t>(line) - 1];
    const int pixelDots = PixelDots(picture);
    uint32_t* dots = picture.Line(line);
    const uint32_t* dotsAbove = picture.Line(line - 1);
    uint32_t changed = 0;
    if (!sameLayout) {
        std::copy_n(dotsAbove, picture.LineDots(), dots);  // past the pixels both are black
    } else {
        for (int x = 0; x < above.Pixels; x += BlockPixels) {
            const int stop = std::min(above.Pixels, x + BlockPixels);
            if (!SameBytes(&drawn.Indexes[x], &above.Indexes[x], stop - x)) {
                std::copy(dotsAbove + x * pixelDots, dotsAbove + stop * pixelDots, dots + x * pixelDots);
                changed |= 1u << (x / BlockPixels);
            }
        }
    }
    drawn.Indexes = above.Indexes;
    drawn.Writes = above.Writes;
    return changed;
}

}  // namespace host
