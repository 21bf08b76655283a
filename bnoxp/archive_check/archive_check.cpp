/*
 * Compares a source file with its entry in the archive while both are open, then has DOS commit
 * the archive. CheckArchiveHolds opens the source first and owns both handles; CheckOpenArchive
 * finds the entry and passes its place on for the data comparison. The CheckOf overloads turn each
 * stage's answer into an ArchiveCheck, and the first one that isn't Holds ends the work.
 */
#include "bnoxp/archive_check/archive_check.h"

#include "bnoxp/archive_check/archive_entry.h"
#include "bnoxp/archive_check/entry_data.h"
#include "bnoxp/archive_check/file_reading.h"
#include "machine/dos.h"

namespace {

bool IsArjArchive(uint16_t handle)
{
    uint8_t id[2];
    return ReadAt(handle, 0, id, 2) && id[0] == 0x60 && id[1] == 0xEA;
}

// CheckOpenArchive comes here only when the search did not give Found, so a matching name alone
// never yields Holds.
ArchiveCheck CheckOf(EntrySearch search)
{
    switch (search) {
    case EntrySearch::Found:
        return ArchiveCheck::Holds;
    case EntrySearch::NotFound:
        return ArchiveCheck::EntryMissing;
    case EntrySearch::Twice:
        return ArchiveCheck::EntryTwice;
    case EntrySearch::Damaged:
        break;
    }
    return ArchiveCheck::ArchiveDamaged;
}

ArchiveCheck CheckOf(DataCheck data)
{
    switch (data) {
    case DataCheck::Same:
        return ArchiveCheck::Holds;
    case DataCheck::Differs:
        return ArchiveCheck::DataDiffers;
    case DataCheck::CannotCompare:
        return ArchiveCheck::CannotCompare;
    case DataCheck::Damaged:
        break;
    }
    return ArchiveCheck::ArchiveDamaged;
}

// Both handles stay open on every return, for the caller to close.
ArchiveCheck CheckOpenArchive(uint16_t archive, uint16_t source, const FileName& fileName)
{
    uint32_t sourceSize = 0;
    if (!FileLength(source, sourceSize)) {
        return ArchiveCheck::CannotCompare;  // a length DOS cannot tell
    }
    EntryPlace place{};
    EntrySearch search =
        IsArjArchive(archive) ? FindArjEntry(archive, fileName, place) : FindZipEntry(archive, fileName, place);
    // The place is used only after Found; for other answers it may not describe an entry.
    if (search != EntrySearch::Found) {
        return CheckOf(search);
    }
    return CheckOf(CheckEntryData(archive, source, sourceSize, place));
}

// The archiver need not have written its archive out (arj does not): before
// the source goes, DOS does, through the handle that was checked.
ArchiveCheck Committed(uint16_t archive)
{
    uint8_t error = DosCommitFile(archive);
    // InvalidFunction is how DOS refuses a service it lacks. It passes, or no source could ever be
    // deleted on such a system.
    return error == DosError::None || error == DosError::InvalidFunction ? ArchiveCheck::Holds
                                                                         : ArchiveCheck::NotCommitted;
}

}  // namespace

ArchiveCheck CheckArchiveHolds(const ArchiveName& archiveName, const FileName& fileName)
{
    uint16_t source = 0;
    if (DosOpenForReading(fileName.CString(), source) != DosError::None) {
        return ArchiveCheck::SourceUnreadable;
    }
    uint16_t archive = 0;
    uint8_t error = DosOpenForReading(archiveName.CString(), archive);
    // Stands for every open error but the two below, such as access denied.
    ArchiveCheck check = ArchiveCheck::ArchiveUnreadable;
    if (error == DosError::FileNotFound || error == DosError::PathNotFound) {
        check = ArchiveCheck::ArchiveMissing;
    } else if (error == DosError::None) {
        check = CheckOpenArchive(archive, source, fileName);
        // The commit needs the handle still open, and is spared when the source will be kept
        // anyway.
        if (check == ArchiveCheck::Holds) {
            check = Committed(archive);
        }
        DosClose(archive);
    }
    DosClose(source);
    return check;
}
