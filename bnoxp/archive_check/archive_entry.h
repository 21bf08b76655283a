#pragma once
// Where an archive keeps the entry of a file, found through its headers.
#include <cstdint>

#include "bnoxp/archive_check/dos_file_names.h"

enum class PackMethod : uint8_t {
    Stored,
    Deflated,  // ZIP method 8
    ArjCoded,  // ARJ methods 1-3
    ArjFast,   // ARJ method 4
    Unknown,   // any other method, encryption, or a size that needs more than 32 bits
};

struct EntryPlace {
    uint32_t DataStart;
    uint32_t PackedSize;
    uint32_t Size;
    uint32_t Crc32;
    PackMethod Method;
};

enum class EntrySearch : uint8_t {
    Found,
    NotFound,  // no entry of that name
    Twice,     // more than one entry of that name: which one would come back?
    Damaged,   // the headers could not be followed, or disagree
};

// Entry names are compared byte for byte, as the archiver stored them.
// Both check that the data lies inside the archive.
EntrySearch FindZipEntry(uint16_t handle, const FileName& name, EntryPlace& place);
EntrySearch FindArjEntry(uint16_t handle, const FileName& name, EntryPlace& place);

// Folds one entry into the search so far.
EntrySearch WithEntry(EntrySearch sofar, bool nameMatches);

// Whether the `length` bytes of `stored` (no terminator) equal the name.
bool NameEquals(const uint8_t* stored, uint16_t length, const FileName& name);
