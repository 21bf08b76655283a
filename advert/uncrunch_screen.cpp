#include "advert/crunched_screen.h"

namespace {

// Cells in far memory: character byte, then attribute, as one word.
struct FarCellSink {
    FarPointer Destination;

    void Put(uint32_t cell, uint8_t character, uint8_t attribute)
    {
        const uint16_t bytes = static_cast<uint16_t>(cell * 2);
        PokeWord(FarAdd(Destination, bytes), static_cast<uint16_t>(character | (attribute << 8)));
    }
};

}  // namespace

void UncrunchScreen(const uint8_t* source, FarPointer destination, uint16_t length)
{
    FarCellSink sink{destination};
    DecodeCrunchedScreen(source, length, sink);
}
