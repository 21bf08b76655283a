#include "bnoxp/archive_check/crc32.h"

// The register after a byte depends linearly on the register and the byte:
// data fed from a register of 0 and the effect of as many zero bytes on the
// register before add up (exclusive or). So four runs of 64 bytes are fed as
// four independent chains, which a processor runs side by side, and joined by
// the effect of 64 zero bytes, a 32-by-32 bit matrix: one table of 1 KiB and
// one of 128 bytes.
namespace {

constexpr uint16_t LaneBytes = 64;
constexpr uint16_t Lanes = 4;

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

constexpr uint32_t Step(uint32_t running, uint8_t byte)
{
    return Crc32Lookup.Entry[(running ^ byte) & 0xFF] ^ (running >> 8);
}

// Column i: what LaneBytes zero bytes make of a register holding bit i alone.
struct ZerosMatrix {
    uint32_t Column[32];
};

constexpr ZerosMatrix MakeZerosMatrix()
{
    ZerosMatrix matrix{};
    for (int bit = 0; bit < 32; ++bit) {
        uint32_t value = 1u << bit;
        for (uint16_t i = 0; i < LaneBytes; ++i) {
            value = Step(value, 0);
        }
        matrix.Column[bit] = value;
    }
    return matrix;
}

constexpr ZerosMatrix LaneOfZeros = MakeZerosMatrix();

uint32_t AfterLaneOfZeros(uint32_t running)
{
    uint32_t result = 0;
    for (int bit = 0; bit < 32; ++bit) {
        result ^= LaneOfZeros.Column[bit] & (0u - ((running >> bit) & 1));
    }
    return result;
}

// Four bytes at once: the register takes them in whole, each then reaching
// the low end at its own step, as one at a time would.
uint32_t StepFour(uint32_t running, const uint8_t* bytes)
{
    running ^= static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    for (int step = 0; step < 4; ++step) {
        running = Step(running, 0);
    }
    return running;
}

uint32_t FeedLanes(uint32_t running, const uint8_t* bytes)
{
    uint32_t lane[Lanes] = {running, 0, 0, 0};
    for (uint16_t i = 0; i < LaneBytes; i = static_cast<uint16_t>(i + 4)) {
        for (uint16_t l = 0; l < Lanes; ++l) {
            lane[l] = StepFour(lane[l], bytes + l * LaneBytes + i);
        }
    }
    running = lane[0];
    for (uint16_t l = 1; l < Lanes; ++l) {
        running = AfterLaneOfZeros(running) ^ lane[l];
    }
    return running;
}

}  // namespace

uint32_t Crc32Update(uint32_t running, const uint8_t* bytes, uint16_t count)
{
    for (; count >= Lanes * LaneBytes; count = static_cast<uint16_t>(count - Lanes * LaneBytes)) {
        running = FeedLanes(running, bytes);
        bytes += Lanes * LaneBytes;
    }
    for (uint16_t i = 0; i < count; ++i) {
        running = Step(running, bytes[i]);
    }
    return running;
}
