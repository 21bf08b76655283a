#pragma once
// Adding files to a ZIP archive and listing one, on zlib's minizip.
#include <string>
#include <vector>

namespace dosenv {

// Adds (deflated) or replaces an entry named after each file, making the
// archive where it is missing. The new archive is written beside the old one
// (the other entries copied as they are) and renamed over it, so a failed
// run leaves the archive as it was. Returns an empty text on success, else
// why it failed.
std::string AddToZip(const std::string& archive, const std::vector<std::string>& files);

// One line per entry: size, packed size, CRC-32, name. An empty `error` on success.
std::vector<std::string> ListZip(const std::string& archive, std::string& error);

}  // namespace dosenv
