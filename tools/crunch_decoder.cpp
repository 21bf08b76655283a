/*
 * Runs the shared decoder into a sink that checks each cell index before storing, so a write past
 * the last cell changes nothing.
 */
#include "tools/crunch_decoder.h"

#include <algorithm>

#include "advert/crunched_screen.h"

namespace crunch {
namespace {

struct ClippingSink {
    Screen& Target;

    void Put(uint32_t cell, uint8_t character, uint8_t attribute)
    {
        if (cell < Target.Cells.size()) {
            Target.Cells[cell] = Cell{character, attribute, true};
        }
    }
};

}  // namespace

Screen DecodeStream(std::span<const uint8_t> stream)
{
    Screen screen;
    screen.Cells.fill(Cell{0, 0, false});
    ClippingSink sink{screen};
    // Clamped before the cast, which would otherwise turn 65536 bytes into length 0.
    const auto length = static_cast<uint16_t>(std::min<size_t>(stream.size(), 0xFFFF));
    DecodeCrunchedScreen(stream.data(), length, sink);
    return screen;
}

}  // namespace crunch
