#pragma once
// What must hold for any bytes that B-NOXP may find as the archive of a file:
// the check before the delete ends without a fault on them, and it says that
// the file is held only where another reader gives the file back from the
// same bytes: for ZIP Info-ZIP's unzip, and zlib's minizip wherever it finds
// the entry; for ARJ, arj itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bnoxp/archive_check/archive_check.h"

namespace test {

// The file that every archive is checked against: tests/archive_check/archive_fuzz/REPORT.TXT.
inline constexpr char FuzzSourceName[] = "REPORT.TXT";
inline constexpr char FuzzArchiveName[] = "REPORT.ZIP";  // the check goes by the bytes, not the name
std::string FuzzSourceContents();

struct FuzzVerdict {
    ArchiveCheck Check;
    // Not held, or held and given back whole by the readers.
    bool Confirmed;
};

// In the current directory, which holds the source file: writes the bytes as
// the archive and checks it.
FuzzVerdict CheckFuzzedArchive(const uint8_t* data, size_t size);

}  // namespace test
