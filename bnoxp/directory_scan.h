#pragma once
// The file table: the ordinary files of the current directory, in directory
// order, without the ones that already are archives.
#include <cstdint>

#include "machine/short_string.h"

struct FileEntry {
    ShortString<12> Name;      // as DOS returns it; the run cuts it to the archive base name
    ShortString<12> FullName;  // empty until the run copies Name here
};

inline constexpr int16_t FileTableSize = 2199;

extern FileEntry FileTable[FileTableSize];  // entry i of the run is FileTable[i - 1]
extern int16_t FileCount;

// Fills FileTable and FileCount; writes at most one message line.
void ScanDirectory();
