#include "machine/host/web/web_display.h"

#include <algorithm>

#include "machine/host/pc/render/text_snapshot.h"
#include "machine/host/web/page_bridge.h"
#include "machine/host/web/web_keyboard.h"

namespace host {
namespace {

// 0xRRGGBB to the canvas's byte order R, G, B, A (a little-endian word).
constexpr uint32_t CanvasDot(uint32_t dot)
{
    return 0xFF000000u | (dot & 0xFF) << 16 | (dot & 0xFF00) | (dot >> 16 & 0xFF);
}

}  // namespace

void WebDisplay::FrameDone(const Frame& frame)
{
    Show(frame.Dots);
    const bool held = HoldFrame && frame.Number == *HoldFrame;
    PageFrameShown(frame.Number, held);
    while (held) {
        PageYield(1000);
    }
    Pacer.WaitFor(frame.Time);
    if (!Clock.TakeYielded()) {
        PageYield(0);  // behind the wall clock: the page still gets its turn
    }
}

void WebDisplay::PollInput(std::vector<HostKey>& keys)
{
    while (std::optional<PageKey> key = PageTakeKey()) {
        TakePageKey(PageKeyEvent{key->Down, key->Code, key->Key, key->Ctrl, key->Alt}, keys);
    }
}

bool WebDisplay::ProgramEnded(const Frame& last)
{
    Show(last.Dots);
    PageProgramEnded(TextScreenText(last.Text));
    return true;
}

// Only the rows that changed go to the canvas: most frames change a few or
// none. Only the blocks the renderer drew anew (PictureChanges) are looked
// at, and a row goes only if one of their dots differs from what the canvas
// holds.
void WebDisplay::Show(const Picture& picture)
{
    Changes.Note(picture);
    if (picture.Width != ShownWidth || picture.Height != ShownHeight) {
        ShownWidth = picture.Width;
        ShownHeight = picture.Height;
        Shown.assign(static_cast<size_t>(picture.Width) * picture.Height, 0);
        Changes.Forget();
    }
    int first = picture.Height;
    int last = -1;
    for (int y = 0; y < picture.Height; ++y) {
        if (TakeChangedDots(picture, y)) {
            first = std::min(first, y);
            last = y;
        }
    }
    Changes.Shown();
    if (last >= 0) {
        PageShowDots(Shown.data(), ShownWidth, ShownHeight, first, last - first + 1);
    }
}

// The changed blocks of line `y` into Shown; whether any of their dots was
// not there already.
bool WebDisplay::TakeChangedDots(const Picture& picture, int y)
{
    bool changed = Changes.All();
    const size_t row = static_cast<size_t>(y) * picture.Width;
    const uint32_t* dots = picture.Line(y);
    ForEachBlock(Changes.Line(y), picture.Width, [&](int first, int end) {
        for (int x = first; x < end; ++x) {
            const uint32_t dot = CanvasDot(dots[x / picture.DotWidth]);
            changed = changed || dot != Shown[row + x];
            Shown[row + x] = dot;
        }
    });
    return changed;
}

}  // namespace host
