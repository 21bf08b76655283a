#pragma once
// Reading whole structures from a file through the DOS handle services.
#include <cstdint>

// Reads exactly `bytes` bytes at `position`; false on any error or a short read.
bool ReadAt(uint16_t handle, uint32_t position, void* buffer, uint16_t bytes);

// The file's length, found by seeking to its end; false on error.
bool FileLength(uint16_t handle, uint32_t& length);

// Little-endian fields as ZIP and ARJ store them.
inline uint16_t Word16At(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline uint32_t Word32At(const uint8_t* bytes)
{
    return static_cast<uint32_t>(Word16At(bytes)) | (static_cast<uint32_t>(Word16At(bytes + 2)) << 16);
}
