// INT 21h AH=3Dh (read only), 3Fh, 42h, 3Eh and 68h over host file
// descriptors, read through a buffer of each handle's own (read_ahead_file.h),
// so that seeks and small reads make no system call. Handles start at 5,
// after the five that DOS opens for every program. A file read to its end and
// unchanged from open to close is noted (files_read_whole.h) when it is
// closed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "machine/dos.h"
#include "machine/host/dos_services/dos_services.h"
#include "machine/host/dos_services/files_read_whole.h"
#include "machine/host/dos_services/read_ahead_file.h"

namespace {

constexpr uint16_t FirstHandle = 5;
constexpr off_t LargestDosPosition = 0xFFFFFFFF;

struct OpenFile {
    OpenFile(int descriptor, const char* name, const struct stat& status)
        : File(descriptor), Name(name), AtOpen(host::FingerprintOf(status)), ReadToEnd(status.st_size == 0)
    {
    }
    host::ReadAheadFile File;
    std::string Name;  // as the program named it: the folder a commit writes out
    host::FileFingerprint AtOpen;
    uint32_t Position = 0;  // where the program's next read starts
    bool ReadToEnd;
};

std::map<uint16_t, OpenFile> OpenFiles;
// The file of the handle used last, so that a check's read for each
// back-reference, and the seek before it, walk no map.
uint16_t LastHandle = 0;
OpenFile* LastFile = nullptr;

OpenFile* Opened(uint16_t handle)
{
    if (LastFile == nullptr || handle != LastHandle) {
        auto file = OpenFiles.find(handle);
        LastHandle = handle;
        LastFile = file == OpenFiles.end() ? nullptr : &file->second;
    }
    return LastFile;
}

uint16_t FreeHandle()
{
    uint16_t handle = FirstHandle;
    while (OpenFiles.contains(handle)) {
        ++handle;
    }
    return handle;
}

// The program saw the file whole only when nothing changed it meanwhile.
void NoteIfReadWhole(const OpenFile& file)
{
    struct stat status {};
    if (file.ReadToEnd && fstat(file.File.Descriptor(), &status) == 0 && host::FingerprintOf(status) == file.AtOpen) {
        host::NoteFileReadWhole(file.AtOpen);
    }
}

uint8_t Sync(int descriptor)
{
    while (fsync(descriptor) != 0) {
        if (errno != EINTR) {
            return host::DosErrorOfErrno(errno);
        }
    }
    return DosError::None;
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
    OpenFiles.try_emplace(handle, descriptor, name, status);
    return DosError::None;
}

uint8_t DosRead(uint16_t handle, void* buffer, uint16_t bytes, uint16_t& bytesRead)
{
    bytesRead = 0;
    OpenFile* file = Opened(handle);
    if (file == nullptr) {
        return DosError::InvalidHandle;
    }
    OpenFile& opened = *file;
    auto* to = static_cast<char*>(buffer);
    while (bytesRead < bytes) {
        ssize_t got =
            opened.File.ReadAt(static_cast<off_t>(opened.Position) + bytesRead, to + bytesRead, bytes - bytesRead);
        if (got < 0) {
            return DosError::AccessDenied;
        }
        if (got == 0) {
            break;
        }
        bytesRead = static_cast<uint16_t>(bytesRead + got);
    }
    opened.Position += bytesRead;
    opened.ReadToEnd = opened.ReadToEnd || opened.Position >= opened.AtOpen.Size;
    return DosError::None;
}

uint8_t DosSeek(uint16_t handle, uint32_t offset, uint8_t origin, uint32_t& position)
{
    OpenFile* file = Opened(handle);
    if (file == nullptr) {
        return DosError::InvalidHandle;
    }
    OpenFile& opened = *file;
    off_t base = 0;
    if (origin == SeekFromCurrent) {
        base = opened.Position;
    } else if (origin == SeekFromEnd) {
        base = lseek(opened.File.Descriptor(), 0, SEEK_END);
    } else if (origin != SeekFromStart) {
        return DosError::InvalidFunction;
    }
    if (base < 0 || base > LargestDosPosition) {
        return DosError::InvalidFunction;  // beyond what a DOS file pointer holds
    }
    // Modulo 2^32, as DOS adds the offset to the 32-bit pointer.
    auto reached = static_cast<uint32_t>(static_cast<uint32_t>(base) + offset);
    opened.Position = reached;
    position = reached;
    return DosError::None;
}

void DosClose(uint16_t handle)
{
    auto file = OpenFiles.find(handle);
    if (file != OpenFiles.end()) {
        NoteIfReadWhole(file->second);
        OpenFiles.erase(file);
        LastFile = nullptr;
    }
}

// The file's data and inode, then its folder, which holds its name: after a
// rename into place the name is on the disk only once the folder is.
uint8_t DosCommitFile(uint16_t handle)
{
    auto file = OpenFiles.find(handle);
    if (file == OpenFiles.end()) {
        return DosError::InvalidHandle;
    }
    if (uint8_t error = Sync(file->second.File.Descriptor()); error != DosError::None) {
        return error;
    }
    std::filesystem::path folder = std::filesystem::path(file->second.Name).parent_path();
    int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return host::DosErrorOfErrno(errno);
    }
    uint8_t error = Sync(descriptor);
    close(descriptor);
    return error;
}
