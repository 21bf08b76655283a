#include "bnoxp/archive_check/crc32.h"

namespace {

struct Crc32Table {
    uint32_t Entry[256];
};

constexpr Crc32Table MakeCrc32Table()
{
    Crc32Table table{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        table.Entry[byte] = value;
    }
    return table;
}

constexpr Crc32Table Crc32Lookup = MakeCrc32Table();

}  // namespace

uint32_t Crc32Update(uint32_t running, const uint8_t* bytes, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        running = Crc32Lookup.Entry[(running ^ bytes[i]) & 0xFF] ^ (running >> 8);
    }
    return running;
}
