/*
 * Both helpers seek before anything else and fold DOS errors into false; each moves the handle's
 * file position, so a ReadAt never relies on where an earlier call stopped.
 */
#include "bnoxp/archive_check/file_reading.h"

#include "machine/dos.h"

bool ReadAt(uint16_t handle, uint32_t position, void* buffer, uint16_t bytes)
{
    uint32_t reached = 0;
    if (DosSeek(handle, position, SeekFromStart, reached) != DosError::None || reached != position) {
        return false;
    }
    uint16_t bytesRead = 0;
    return DosRead(handle, buffer, bytes, bytesRead) == DosError::None && bytesRead == bytes;
}

bool FileLength(uint16_t handle, uint32_t& length)
{
    return DosSeek(handle, 0, SeekFromEnd, length) == DosError::None;
}
