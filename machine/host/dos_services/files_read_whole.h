#pragma once
// The files that programs read to their end, unchanged from open to close,
// since the emulated PC last started a command: the start of the next one
// hands their fingerprints over (file_fingerprint.h) and forgets them.
#include <vector>

#include "machine/host/dos_services/file_fingerprint.h"

namespace host {

// A file seen again replaces what was seen of it before.
void NoteFileReadWhole(const FileFingerprint& fingerprint);
std::vector<FileFingerprint> TakeFilesReadWhole();

}  // namespace host
