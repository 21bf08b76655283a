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

// Entry `number` (from 1) of the file table, which lives in the far data
// segment (machine/far_data.h), copied out and back.
FileEntry ReadFileEntry(int16_t number);
void WriteFileEntry(int16_t number, const FileEntry& entry);
extern int16_t FileCount;

// Fills the file table and FileCount; writes at most one message line.
void ScanDirectory();
