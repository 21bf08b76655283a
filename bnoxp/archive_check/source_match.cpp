#include "bnoxp/archive_check/source_match.h"

#include "bnoxp/archive_check/crc32.h"
#include "bnoxp/archive_check/file_reading.h"

namespace {

bool Load(SourceCache& cache, const SourceMatch& match, uint32_t offset)
{
    cache.Start = offset - offset % SourceBlock;
    uint32_t left = match.Size - cache.Start;
    cache.Length = left < SourceBlock ? static_cast<uint16_t>(left) : SourceBlock;
    if (!ReadAt(match.Handle, cache.Start, cache.Bytes, cache.Length)) {
        cache.Length = 0;
        return false;
    }
    return true;
}

}  // namespace

void StartMatch(SourceMatch& match, uint16_t handle, uint32_t size)
{
    match.Handle = handle;
    match.Size = size;
    match.Produced = 0;
    match.Crc32 = Crc32Start;
    match.Differs = false;
    match.Ahead.Start = 0;
    match.Ahead.Length = 0;
    match.Behind.Start = 0;
    match.Behind.Length = 0;
}

bool PutByte(SourceMatch& match, uint8_t byte)
{
    if (match.Differs || match.Produced == match.Size) {
        match.Differs = true;
        return false;
    }
    SourceCache& ahead = match.Ahead;
    if (match.Produced == ahead.Start + ahead.Length) {
        if (!Load(ahead, match, match.Produced)) {
            match.Differs = true;
            return false;
        }
        match.Crc32 = Crc32Update(match.Crc32, ahead.Bytes, ahead.Length);
    }
    if (ahead.Bytes[match.Produced - ahead.Start] != byte) {
        match.Differs = true;
        return false;
    }
    ++match.Produced;
    return true;
}

bool CopyBack(SourceMatch& match, uint32_t distance, uint16_t length)
{
    if (distance == 0 || distance > match.Produced) {
        return false;
    }
    for (uint16_t i = 0; i < length; ++i) {
        uint32_t from = match.Produced - distance;
        SourceCache& cache = from >= match.Ahead.Start ? match.Ahead : match.Behind;
        bool cached = from >= cache.Start && from - cache.Start < cache.Length;
        if (!cached && !Load(cache, match, from)) {
            match.Differs = true;
            return false;
        }
        if (!PutByte(match, cache.Bytes[from - cache.Start])) {
            return false;
        }
    }
    return true;
}

bool MatchedWhole(const SourceMatch& match)
{
    return !match.Differs && match.Produced == match.Size;
}

uint32_t MatchedCrc32(const SourceMatch& match)
{
    return Crc32Finish(match.Crc32);
}
