#pragma once
// A decoder's output is not kept: each byte is compared with the source
// file's byte at the same offset. So every earlier output byte equals the
// source's, and a back-reference is checked against the source itself: the
// last 32 KiB of it in a window borrowed from DOS where there is one, else
// the file, through a small cache.
#include <cstdint>

#include "bnoxp/archive_check/history_window.h"

inline constexpr uint16_t SourceBlock = 256;

struct SourceCache {
    uint32_t Start;
    uint16_t Length;
    uint8_t Bytes[SourceBlock];
};

struct SourceMatch {
    uint16_t Handle;
    uint32_t Size;         // the source's length, which the archive says too
    uint32_t Produced;     // output bytes so far, all equal to the source's
    uint32_t Crc32;        // running, of the source blocks passed so far
    bool Differs;          // the output left the source (or the source could not be read)
    SourceCache Ahead;     // the block that holds offset Produced (empty once Differs)
    SourceCache Behind;    // the source from the last back-reference behind Ahead on that the window does not hold
    HistoryWindow Window;  // the source before Ahead, as far as it reaches
};

void StartMatch(SourceMatch& match, uint16_t handle, uint32_t size, HistoryWindow window);
// Moves Ahead on to the block at Produced; false, with Differs set, at the
// source's end or on a read error.
bool NextAhead(SourceMatch& match);
// Ahead's place of offset Produced, Ahead moved on first where needed; false
// as NextAhead.
inline bool AheadAtProduced(SourceMatch& match, uint16_t& at)
{
    uint32_t offset = match.Produced - match.Ahead.Start;
    if (offset >= match.Ahead.Length) {
        if (!NextAhead(match)) {
            return false;
        }
        offset = 0;
    }
    at = static_cast<uint16_t>(offset);
    return true;
}
// Sets Differs and empties Ahead, so that no byte compares equal after.
bool LeaveSource(SourceMatch& match);

// False once the output differs from the source or grows past its end.
inline bool PutByte(SourceMatch& match, uint8_t byte)
{
    uint16_t at = 0;
    if (!AheadAtProduced(match, at)) {
        return false;
    }
    if (match.Ahead.Bytes[at] != byte) {
        return LeaveSource(match);
    }
    ++match.Produced;
    return true;
}
// The same for `count` bytes.
bool PutBytes(SourceMatch& match, const uint8_t* bytes, uint16_t count);
// Repeats `length` bytes from `distance` back. False when the output
// differs, or when the distance reaches before the start (see Differs).
bool CopyBack(SourceMatch& match, uint32_t distance, uint16_t length);
// Every byte of the source produced: the CRC-32 of the output.
bool MatchedWhole(const SourceMatch& match);
uint32_t MatchedCrc32(const SourceMatch& match);
