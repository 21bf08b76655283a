#pragma once
// One open DOS file handle over a host descriptor. The DOS file pointer is
// kept here, and reads are served from a buffer of the file's bytes around
// it, filled by one host read: a program that seeks and reads 256 bytes at a
// time, forwards and a little way back, makes no system call a block. The
// host's DOS services write through no handle, so a buffer can only grow
// stale by another process's write, as DOS's own disk buffers do; a read past
// the buffer's end always asks the host again, so a file grown meanwhile is
// seen.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace host {

class ReadAheadFile {
public:
    explicit ReadAheadFile(int descriptor) : Descriptor(descriptor) {}
    ~ReadAheadFile();  // closes the descriptor
    ReadAheadFile(const ReadAheadFile&) = delete;
    ReadAheadFile& operator=(const ReadAheadFile&) = delete;

    // As lseek(2): the new position, or -1 with errno set. Only SEEK_END asks
    // the host, for the file's length.
    off_t Seek(off_t offset, int whence);
    // As read(2): the bytes read, 0 at the end, or -1 with errno set.
    ssize_t Read(void* to, size_t bytes);

    // The buffer's size, and how far before the position a fill starts: a
    // decoder's back-references reach up to 32 KiB behind what it reads.
    static constexpr size_t Capacity = 256 * 1024;
    static constexpr off_t Lookback = 64 * 1024;

private:
    bool Holds(off_t position, size_t bytes) const;
    bool Fill(off_t around);

    int Descriptor;
    off_t Position = 0;
    off_t Start = 0;                   // the file offset of Bytes[0]
    size_t Length = 0;                 // bytes of the file in Bytes
    std::unique_ptr<uint8_t[]> Bytes;  // made at the first fill
};

}  // namespace host
