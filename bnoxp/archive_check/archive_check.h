#pragma once
// Holds means: the archive has one entry of the file's name, and that entry, read back and decoded, equals the
// file byte for byte with all of the archive's own checks agreeing; and DOS has then written the archive out to the
// disk, or has no service for it (before DOS 3.3). Any other answer keeps the file.
#include <cstdint>

#include "bnoxp/archive_check/dos_file_names.h"

enum class ArchiveCheck : uint8_t {
    Holds,
    SourceUnreadable,
    ArchiveMissing,
    ArchiveUnreadable,
    ArchiveDamaged,
    EntryMissing,
    EntryTwice,
    DataDiffers,
    CannotCompare,
    NotCommitted,  // DOS could not write the archive out to the disk
};

ArchiveCheck CheckArchiveHolds(const ArchiveName& archiveName, const FileName& fileName);
