#pragma once
// Before a source file is deleted: does its archive really hold it? The
// archive must exist and list an entry of the file's name with the file's
// size and CRC-32. ZIP archives are read through their central directory, ARJ
// archives through their local headers.
#include <cstdint>

#include "bnoxp/pack_line.h"

enum class ArchiveCheck : uint8_t {
    Holds,
    SourceUnreadable,
    ArchiveMissing,
    ArchiveUnreadable,
    EntryMissing,
    EntryDiffers,
};

ArchiveCheck CheckArchiveHolds(const ArchiveName& archiveName, const FileName& fileName);

// One line: the file was kept, and why.
void ReportKeptFile(const FileName& fileName, const ArchiveName& archiveName, ArchiveCheck check);
