#pragma once
// What the archive check compares, and the searches of the two archive formats.
#include <cstdint>

#include "bnoxp/pack_line.h"

struct FileFacts {
    uint32_t Size;
    uint32_t Crc32;
};

enum class EntrySearch : uint8_t {
    Matches,   // an entry of that name with that size and CRC-32
    Differs,   // entries of that name, none with that size and CRC-32
    NotFound,  // no entry of that name
    Damaged,   // the archive's structure could not be followed
};

// Entry names are compared byte for byte, as the archiver stored them.
EntrySearch SearchZipArchive(uint16_t handle, const FileName& name, const FileFacts& expected);
EntrySearch SearchArjArchive(uint16_t handle, const FileName& name, const FileFacts& expected);

// Folds one entry's name and facts into the search so far.
EntrySearch WithEntry(EntrySearch sofar, bool nameMatches, const FileFacts& stored, const FileFacts& expected);

// Whether the `length` bytes of `stored` (no terminator) equal the name.
bool NameEquals(const uint8_t* stored, uint16_t length, const FileName& name);
