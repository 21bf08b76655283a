#pragma once
// One file deflated into an archive, read a block at a time.
#include <minizip/zip.h>
#include <sys/stat.h>

#include <string>

namespace dosenv {

// Adds the open regular file `descriptor` (its `status`), read from
// `path`, as `entryName`. Returns an empty text on success, else "NAME: why",
// naming the file for a failed read and `archive` for a failed write.
std::string AddFileEntry(zipFile to, const std::string& archive, const std::string& path, const std::string& entryName,
                         int descriptor, const struct stat& status);

// "NAME: why" for a minizip result `code`: the system's error for ZIP_ERRNO.
std::string PackerFailure(const std::string& name, int code);

// zlib's window for a file of `size` bytes: no larger than the file needs
// (512 bytes to 32 KiB), as a larger one only costs memory and set-up time.
int WindowBitsFor(off_t size);

}  // namespace dosenv
