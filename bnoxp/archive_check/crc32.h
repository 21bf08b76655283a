#pragma once
// CRC-32 as ZIP and ARJ store it (reflected polynomial EDB88320h, initial and
// final value FFFFFFFFh), one table lookup per byte.
#include <cstdint>

inline constexpr uint32_t Crc32Start = 0xFFFFFFFFu;

// Feeds bytes into a running value that began as Crc32Start.
uint32_t Crc32Update(uint32_t running, const uint8_t* bytes, uint16_t count);
// The checksum of the bytes fed so far.
constexpr uint32_t Crc32Finish(uint32_t running)
{
    return running ^ 0xFFFFFFFFu;
}
