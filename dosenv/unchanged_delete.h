#pragma once
// Deleting a file only as it was when a program read it: the last look and
// the removal with nothing able to change the file in between.
#include <string>

#include "machine/host/dos_services/file_fingerprint.h"

namespace dosenv {

// Removes `name` when it still is the file of `seen`, unchanged. Returns an
// empty text when it is gone, else why it was kept (the file left as it
// was, under its name, or where the text says).
std::string DeleteIfUnchanged(const std::string& name, const host::FileFingerprint& seen);

}  // namespace dosenv
