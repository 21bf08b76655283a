/*
 * Keeps one process-wide list of fingerprints, at most one for each device and inode, until a
 * caller takes it.
 */
#include "machine/host/dos_services/files_read_whole.h"

#include <algorithm>
#include <utility>

namespace host {
namespace {

std::vector<FileFingerprint> FilesReadWhole;

}  // namespace

void NoteFileReadWhole(const FileFingerprint& fingerprint)
{
    // Erasing first moves a repeated file to the end.
    std::erase_if(FilesReadWhole, [&](const FileFingerprint& seen) { return seen.SameFile(fingerprint); });
    FilesReadWhole.push_back(fingerprint);
}

std::vector<FileFingerprint> TakeFilesReadWhole()
{
    return std::exchange(FilesReadWhole, {});
}

}  // namespace host
