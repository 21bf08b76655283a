#pragma once
// Damage done to real archives (made by zip, arj or our pkzip), the way disks,
// transfers and forgers do it, to the first entry of the archive.
#include <cstdint>
#include <string>

#include "tests/support/test_folder.h"

namespace test {

// Where the first entry's fields lie in an archive's bytes.
struct EntryFields {
    size_t Header;        // ZIP: the local header; ARJ: the basic header, after "60 EA" and its size
    size_t Central;       // ZIP only: the central directory header
    uint16_t HeaderSize;  // ARJ only: the basic header's size
    size_t Data;
    uint32_t PackedSize;
};
EntryFields FirstZipEntry(const std::string& archive);
EntryFields FirstArjEntry(const std::string& archive);

bool IsArj(const std::string& archive);

// One data byte in the middle of the entry turned into its complement.
void FlipDataByte(const test::TestFolder& folder, const std::string& archive);
// The headers' CRC-32 (and ARJ's header CRC) set to that of `contents`:
// right headers for other data.
void ForgeCrc(const test::TestFolder& folder, const std::string& archive, const std::string& contents);
void ForgeCrc(std::string& archiveBytes, const std::string& contents);
// ARJ: one byte of the file's basic header changed, its header CRC not.
void DamageArjHeader(const test::TestFolder& folder, const std::string& archive);
// The packed size in the headers halved: the entry's data ends early.
void CutEntryShort(const test::TestFolder& folder, const std::string& archive);
// ARJ: the method byte set to one that no ARJ writes, the header CRC made right.
void SetArjMethod(const test::TestFolder& folder, const std::string& archive, uint8_t method);
// The file's size in the headers set to `size`, the data and packed size left
// as they are (ARJ: the header CRC made right): an entry that decodes to more
// or fewer bytes than it says.
void SetEntrySize(const test::TestFolder& folder, const std::string& archive, uint32_t size);
// ZIP: the version needed to extract in the central (+6) and local (+4) headers.
void SetZipVersionNeeded(const test::TestFolder& folder, const std::string& archive, uint8_t central, uint8_t local);

// ZIP: the central header's "made by" system (+5) and external attributes
// (+38): what the entry says it is (a symlink, a folder, a volume label).
void SetZipEntryKind(const test::TestFolder& folder, const std::string& archive, uint8_t madeBy, uint32_t attributes);
// ARJ: the file header's host system (+3), file type (+6) and access mode
// (+26), the header CRC made right.
void SetArjEntryKind(const test::TestFolder& folder, const std::string& archive, uint8_t madeOn, uint8_t type,
                     uint16_t mode);

}  // namespace test
