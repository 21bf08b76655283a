#pragma once
// Entries carried from one archive into another as they are: the packed
// bytes copied, never unpacked and packed again.
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <string>
#include <vector>

namespace dosenv {

// Copies every entry of `from` whose name is not in `skipped` to `to`, and
// the archive's comment into `comment`. Returns an empty text on success,
// else what failed ("a damaged entry", a system error).
std::string CopyEntries(unzFile from, zipFile to, const std::vector<std::string>& skipped, std::string& comment);

}  // namespace dosenv
