/*
 * Decides whether a source file may go by comparing its size and CRC-32 with what the archive
 * records for it. CheckArchiveHolds reads the source to its end and closes it before it opens the
 * archive, then lets the archive's first bytes choose the ARJ or the ZIP search. The search's
 * answer becomes an ArchiveCheck, which ReportKeptFile can turn into a line for the user.
 */
#include "bnoxp/archive_check.h"

#include "bnoxp/archive_entry.h"
#include "bnoxp/crc32.h"
#include "bnoxp/file_reading.h"
#include "machine/console.h"
#include "machine/dos.h"

namespace {

constexpr uint16_t ReadChunk = 512;

// Size and CRC-32 come from one pass over the file. On false the facts are incomplete and must not
// be used.
bool ReadFileFacts(const FileName& fileName, FileFacts& facts)
{
    uint16_t handle = 0;
    if (DosOpenForReading(fileName.CString(), handle) != DosError::None) {
        return false;
    }
    uint8_t chunk[ReadChunk];
    uint32_t running = Crc32Start;
    facts.Size = 0;
    uint16_t bytesRead = 0;
    bool ok = true;
    // A read shorter than a chunk ends the file: 700 bytes take reads of 512 and 188, while 1024
    // take 512, 512 and 0. An empty file is read once and has size 0.
    do {
        ok = DosRead(handle, chunk, ReadChunk, bytesRead) == DosError::None;
        running = Crc32Update(running, chunk, ok ? bytesRead : 0);
        facts.Size += bytesRead;
    } while (ok && bytesRead == ReadChunk);
    DosClose(handle);
    facts.Crc32 = Crc32Finish(running);
    return ok;
}

// A failed read also answers false, which sends the file to the ZIP search.
bool IsArjArchive(uint16_t handle)
{
    uint8_t id[2];
    return ReadAt(handle, 0, id, 2) && id[0] == 0x60 && id[1] == 0xEA;
}

ArchiveCheck CheckOf(EntrySearch search)
{
    switch (search) {
    case EntrySearch::Matches:
        return ArchiveCheck::Holds;
    case EntrySearch::Differs:
        return ArchiveCheck::EntryDiffers;
    case EntrySearch::NotFound:
        return ArchiveCheck::EntryMissing;
    case EntrySearch::Damaged:
        // Damaged, like any value without a case, falls to the return below, so an unexpected
        // answer can't come out as Holds.
        break;
    }
    return ArchiveCheck::ArchiveUnreadable;
}

// The text stands between the two names on the line, hence the space at both ends.
const char* ReasonOf(ArchiveCheck check)
{
    switch (check) {
    case ArchiveCheck::Holds:
        break;
    case ArchiveCheck::SourceUnreadable:
        return " kept: it could not be read to compare it with ";
    case ArchiveCheck::ArchiveMissing:
        return " kept: no archive named ";
    case ArchiveCheck::ArchiveUnreadable:
        return " kept: cannot read the archive ";
    case ArchiveCheck::EntryMissing:
        return " kept: not found in ";
    case ArchiveCheck::EntryDiffers:
        return " kept: another size or CRC-32 in ";
    }
    return " kept: ";
}

}  // namespace

ArchiveCheck CheckArchiveHolds(const ArchiveName& archiveName, const FileName& fileName)
{
    FileFacts facts{};
    if (!ReadFileFacts(fileName, facts)) {
        return ArchiveCheck::SourceUnreadable;
    }
    uint16_t handle = 0;
    uint8_t error = DosOpenForReading(archiveName.CString(), handle);
    if (error == DosError::FileNotFound || error == DosError::PathNotFound) {
        return ArchiveCheck::ArchiveMissing;
    }
    if (error != DosError::None) {
        return ArchiveCheck::ArchiveUnreadable;
    }
    EntrySearch search = IsArjArchive(handle) ? SearchArjArchive(handle, fileName, facts)
                                              : SearchZipArchive(handle, fileName, facts);
    DosClose(handle);
    return CheckOf(search);
}

void ReportKeptFile(const FileName& fileName, const ArchiveName& archiveName, ArchiveCheck check)
{
    WriteText(fileName);
    WriteText(ReasonOf(check));
    WriteText(archiveName);
    WriteLineEnd();
}
