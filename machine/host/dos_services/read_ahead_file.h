#pragma once
// A host descriptor read through a buffer of the file's bytes around where
// the reads go, filled by one host read: a program that seeks and reads 256
// bytes at a time, forwards and a little way back, makes no system call a
// block. The host's DOS services write through no handle, so a buffer can
// only grow stale by another process's write, as DOS's own disk buffers do;
// a read past the buffer's end always asks the host again, so a file grown
// meanwhile is seen.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace host {

class ReadAheadFile {
public:
    explicit ReadAheadFile(int descriptor) : Descriptor_(descriptor) {}
    ~ReadAheadFile();  // closes the descriptor
    ReadAheadFile(const ReadAheadFile&) = delete;
    ReadAheadFile& operator=(const ReadAheadFile&) = delete;

    int Descriptor() const { return Descriptor_; }
    // As pread(2): the bytes read, 0 at the end, or -1 with errno set. The
    // buffer serves most reads whole, without a call: a decoder's check reads
    // a few bytes for each back-reference.
    ssize_t ReadAt(off_t position, void* to, size_t bytes)
    {
        if (bytes == 0 || !Holds(position, bytes)) {
            return ReadPastBuffer(position, to, bytes);
        }
        std::memcpy(to, Bytes.get() + (position - Start), bytes);
        return static_cast<ssize_t>(bytes);
    }

    // The buffer's size, and how far before a read a fill starts: a
    // decoder's back-references reach up to 32 KiB behind what it reads.
    // A buffer starts small, for the many small files a run reads whole,
    // and takes its full size once a fill finds the file longer.
    static constexpr size_t Capacity = 256 * 1024;
    static constexpr size_t FirstCapacity = 8 * 1024;
    static constexpr off_t Lookback = 64 * 1024;

private:
    bool Holds(off_t position, size_t bytes) const
    {
        return position >= Start && position + static_cast<off_t>(bytes) <= Start + static_cast<off_t>(Length);
    }
    ssize_t ReadPastBuffer(off_t position, void* to, size_t bytes);
    bool Fill(off_t around);

    int Descriptor_;
    off_t Start = 0;                   // the file offset of Bytes[0]
    size_t Length = 0;                 // bytes of the file in Bytes
    std::unique_ptr<uint8_t[]> Bytes;  // made at the first fill
    size_t Size = 0;                   // of Bytes
};

}  // namespace host
