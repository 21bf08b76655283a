#pragma once
// Before a source file is deleted: does its archive really give it back? The
// archive must hold one entry of the file's name whose data, read back and
// decoded, equals the file byte for byte, with the archive's own checks
// (sizes, CRC-32, for ARJ the header CRCs) agreeing.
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
};

ArchiveCheck CheckArchiveHolds(const ArchiveName& archiveName, const FileName& fileName);
