#include "bnoxp/archive_check/source_match.h"

#include "bnoxp/archive_check/crc32.h"
#include "bnoxp/archive_check/file_reading.h"

namespace {

uint16_t Least(uint16_t a, uint16_t b)
{
    return a < b ? a : b;
}

// Up to `wanted` (<= SourceBlock) bytes of the source from `offset` on, less at its end.
bool Load(SourceCache& cache, const SourceMatch& match, uint32_t offset, uint16_t wanted)
{
    cache.Start = offset;
    uint32_t left = match.Size - offset;
    cache.Length = left < wanted ? static_cast<uint16_t>(left) : wanted;
    if (!ReadAt(match.Handle, cache.Start, cache.Bytes, cache.Length)) {
        cache.Length = 0;
        return false;
    }
    return true;
}

// Where the source at `from` (before Produced) lies cached, and how many of
// its bytes; when neither cache holds it, Behind is loaded with the `wanted`
// bytes from there on, no more: the back-references of text reach anywhere in
// their 32 KiB, so the next seldom lands in what one brought, and a DOS read's
// cost grows with its length.
const uint8_t* CachedSource(SourceMatch& match, uint32_t from, uint16_t wanted, uint16_t& available)
{
    SourceCache* cache = &match.Ahead;
    if (from < match.Ahead.Start) {
        cache = &match.Behind;
        bool cached = from >= cache->Start && from - cache->Start < cache->Length;
        if (!cached && !Load(*cache, match, from, Least(wanted, SourceBlock))) {
            return nullptr;
        }
    }
    uint16_t offset = static_cast<uint16_t>(from - cache->Start);
    available = static_cast<uint16_t>(cache->Length - offset);
    return cache->Bytes + offset;
}

}  // namespace

void StartMatch(SourceMatch& match, uint16_t handle, uint32_t size, HistoryWindow window)
{
    match.Window = window;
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

bool LeaveSource(SourceMatch& match)
{
    match.Differs = true;
    match.Ahead.Start = match.Produced;
    match.Ahead.Length = 0;
    return false;
}

// The block passed goes into the window first: a back-reference from the
// next reaches into it.
bool NextAhead(SourceMatch& match)
{
    if (match.Window.Segment != 0 && match.Ahead.Length > 0) {
        KeepInWindow(match.Window, match.Ahead.Start, match.Ahead.Bytes, match.Ahead.Length);
    }
    if (match.Differs || match.Produced == match.Size || !Load(match.Ahead, match, match.Produced, SourceBlock)) {
        return LeaveSource(match);
    }
    match.Crc32 = Crc32Update(match.Crc32, match.Ahead.Bytes, match.Ahead.Length);
    return true;
}

namespace {

// Compares up to `count` bytes with the source at Produced, as far as Ahead
// holds it, and passes them: `count` becomes how many; false on a difference.
// memcmp is the C library's on the host and REPE CMPSB in the DOS build.
bool ComparePart(SourceMatch& match, const uint8_t* bytes, uint16_t& count)
{
    uint16_t at = 0;
    if (!AheadAtProduced(match, at)) {
        return false;
    }
    count = Least(count, static_cast<uint16_t>(match.Ahead.Length - at));
    if (__builtin_memcmp(match.Ahead.Bytes + at, bytes, count) != 0) {
        return LeaveSource(match);
    }
    match.Produced += count;
    return true;
}

// Ahead's bytes at `at` (Produced) compared with the window's from `from`
// on, as far as both hold them: `count` becomes how many; false on a difference.
bool CompareWithWindow(SourceMatch& match, uint16_t at, uint32_t from, uint16_t& count)
{
    count = Least(count, static_cast<uint16_t>(match.Ahead.Length - at));
    uint32_t kept = match.Ahead.Start - from;
    if (kept < count) {
        count = static_cast<uint16_t>(kept);
    }
    if (!WindowHolds(match.Window, from, match.Ahead.Bytes + at, count)) {
        return LeaveSource(match);
    }
    match.Produced += count;
    return true;
}

}  // namespace

bool PutBytes(SourceMatch& match, const uint8_t* bytes, uint16_t count)
{
    while (count > 0) {
        uint16_t part = count;
        if (!ComparePart(match, bytes, part)) {
            return false;
        }
        bytes += part;
        count = static_cast<uint16_t>(count - part);
    }
    return true;
}

// The output so far is the source's, so the bytes repeated are the source's
// from `distance` back: the source is compared with itself, a run at a time,
// the part before Ahead in the window where it reaches that far.
// Where the run overlaps what it repeats, the bytes it compares with were
// compared before.
bool CopyBack(SourceMatch& match, uint32_t distance, uint16_t length)
{
    if (distance == 0 || distance > match.Produced) {
        return false;
    }
    while (length > 0) {
        uint16_t at = 0;
        uint16_t part = length;
        // Ahead first: moving it on would move what `from` points into.
        if (!AheadAtProduced(match, at)) {
            return LeaveSource(match);
        }
        uint32_t from = match.Produced - distance;
        bool inWindow =
            from < match.Ahead.Start && match.Window.Segment != 0 && match.Ahead.Start - from <= WindowBytes;
        if (inWindow) {
            if (!CompareWithWindow(match, at, from, part)) {
                return false;
            }
        } else {
            const uint8_t* cached = CachedSource(match, from, length, part);
            if (cached == nullptr) {
                return LeaveSource(match);
            }
            part = Least(length, part);
            if (!ComparePart(match, cached, part)) {
                return false;
            }
        }
        length = static_cast<uint16_t>(length - part);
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
