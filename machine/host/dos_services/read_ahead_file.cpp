#include "machine/host/dos_services/read_ahead_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace host {

namespace {

constexpr off_t FillAlignment = 4096;  // fills start on a page of the file

}  // namespace

ReadAheadFile::~ReadAheadFile()
{
    close(Descriptor_);
}

ssize_t ReadAheadFile::ReadPastBuffer(off_t position, void* to, size_t bytes)
{
    if (bytes == 0) {
        return 0;
    }
    if (!Holds(position, bytes) && !Fill(position)) {
        return -1;
    }
    off_t end = Start + static_cast<off_t>(Length);
    size_t served = position < Start || position >= end ? 0 : std::min(bytes, static_cast<size_t>(end - position));
    std::memcpy(to, Bytes.get() + (position - Start), served);
    return static_cast<ssize_t>(served);
}

bool ReadAheadFile::Fill(off_t around)
{
    const size_t size = Length == Size && Size > 0 ? Capacity : FirstCapacity;  // the last fill was full: grow
    if (size > Size) {
        Bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
        Size = size;
    }
    const off_t lookback = std::min<off_t>(Lookback, static_cast<off_t>(Size / 4));  // the read itself fits after it
    off_t start = std::max<off_t>(0, around - lookback);
    start -= start % FillAlignment;
    Start = start;
    Length = 0;
    while (Length < Size) {
        size_t wanted = Size - Length;
        ssize_t got = pread(Descriptor_, Bytes.get() + Length, wanted, start + static_cast<off_t>(Length));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Length = 0;
            return false;
        }
        Length += static_cast<size_t>(got);
        if (static_cast<size_t>(got) < wanted) {
            break;  // the end of the file, or a signal: a read beyond fills again
        }
    }
    return true;
}

}  // namespace host
