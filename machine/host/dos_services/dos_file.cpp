// INT 21h AH=3Dh (read only), 3Fh, 42h and 3Eh over host file descriptors,
// read through a buffer of each handle's own (read_ahead_file.h).
// Handles start at 5, after the five that DOS opens for every program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "machine/dos.h"
#include "machine/host/dos_services/dos_services.h"
#include "machine/host/dos_services/read_ahead_file.h"

namespace {

constexpr uint16_t FirstHandle = 5;
constexpr uint8_t InvalidFunction = 1;  // DOS's answer to a seek before the start

std::map<uint16_t, host::ReadAheadFile> OpenFiles;

uint16_t FreeHandle()
{
    uint16_t handle = FirstHandle;
    while (OpenFiles.contains(handle)) {
        ++handle;
    }
    return handle;
}

}  // namespace

// Only regular files are opened, and the type is looked at first: opening a
// FIFO would wait for a writer for good, and a device may act on being opened.
// Non-blocking and looked at again, as the name may change in between.
uint8_t DosOpenForReading(const char* name, uint16_t& handle)
{
    struct stat status {};
    if (stat(name, &status) != 0) {
        return host::DosErrorOfErrno(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return DosError::AccessDenied;  // DOS opens no directory as a file
    }
    int descriptor = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        return host::DosErrorOfErrno(errno);
    }
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return DosError::AccessDenied;
    }
    handle = FreeHandle();
    OpenFiles.try_emplace(handle, descriptor);
    return DosError::None;
}

uint8_t DosRead(uint16_t handle, void* buffer, uint16_t bytes, uint16_t& bytesRead)
{
    bytesRead = 0;
    auto file = OpenFiles.find(handle);
    if (file == OpenFiles.end()) {
        return DosError::InvalidHandle;
    }
    auto* to = static_cast<char*>(buffer);
    while (bytesRead < bytes) {
        ssize_t got = file->second.Read(to + bytesRead, bytes - bytesRead);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return DosError::AccessDenied;
        }
        if (got == 0) {
            break;
        }
        bytesRead = static_cast<uint16_t>(bytesRead + got);
    }
    return DosError::None;
}

uint8_t DosSeek(uint16_t handle, int32_t offset, uint8_t origin, uint32_t& position)
{
    auto file = OpenFiles.find(handle);
    if (file == OpenFiles.end()) {
        return DosError::InvalidHandle;
    }
    int whence = origin == SeekFromStart ? SEEK_SET : origin == SeekFromCurrent ? SEEK_CUR : SEEK_END;
    off_t reached = file->second.Seek(offset, whence);
    if (reached < 0 || reached > 0xFFFFFFFF) {
        return InvalidFunction;
    }
    position = static_cast<uint32_t>(reached);
    return DosError::None;
}

void DosClose(uint16_t handle)
{
    auto file = OpenFiles.find(handle);
    if (file != OpenFiles.end()) {
        OpenFiles.erase(file);
    }
}
