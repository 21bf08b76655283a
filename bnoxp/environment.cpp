/*
 * Walks the DOS environment block through far pointers, entry after entry, until one starts with
 * the wanted name and "=". A zero byte where an entry would start ends the walk.
 */
#include "bnoxp/environment.h"

#include "machine/dos.h"
#include "machine/pc.h"

namespace {

// DOS keeps the environment within 32 KiB.
constexpr uint16_t EnvironmentLimit = 32768;

char UpperCase(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Offset just after the zero byte that ends the entry at `offset`.
uint16_t SkipEntry(uint16_t segment, uint16_t offset)
{
    while (offset < EnvironmentLimit && PeekByte(FarPointer{segment, offset}) != 0) {
        ++offset;
    }
    // An entry cut off by the limit gives 32769, which still fits 16 bits and ends the caller's
    // loop.
    return static_cast<uint16_t>(offset + 1);
}

}  // namespace

EnvironmentValue LookUpEnvironment(const char* name)
{
    ShortString<255> prefix;
    prefix.Clear();
    for (const char* c = name; *c != 0; ++c) {
        prefix.Append(UpperCase(*c));
    }
    // The "=" keeps a search for PATH from stopping at PATHEXT.
    prefix.Append('=');

    EnvironmentValue value;
    value.Clear();
    uint16_t segment = DosEnvironmentSegment();
    uint16_t offset = 0;
    while (offset < EnvironmentLimit && PeekByte(FarPointer{segment, offset}) != 0) {
        uint8_t matched = 0;
        // The prefix holds no zero byte, so the comparison cannot run past the end of a shorter
        // entry.
        while (matched < prefix.Length && PeekByte(FarPointer{segment, static_cast<uint16_t>(offset + matched)}) ==
                                              static_cast<uint8_t>(prefix.Text[matched])) {
            ++matched;
        }
        if (matched == prefix.Length) {
            uint16_t at = static_cast<uint16_t>(offset + matched);
            for (uint8_t c; at < EnvironmentLimit && (c = PeekByte(FarPointer{segment, at})) != 0; ++at) {
                value.Append(static_cast<char>(c));
            }
            return value;
        }
        offset = SkipEntry(segment, offset);
    }
    return value;
}
