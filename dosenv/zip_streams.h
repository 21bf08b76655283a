#pragma once
// minizip's archives over descriptors that are already open, so that the file
// read or written is the one that was checked, not whatever its name means
// by the time minizip opens it.
#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace dosenv {

// Each takes the descriptor over (closed with the archive, or at once when
// the archive cannot be opened); nullptr on failure, errno kept where the
// cause was the system's.
unzFile OpenZipReader(int descriptor);
zipFile OpenZipWriter(int descriptor);

}  // namespace dosenv
