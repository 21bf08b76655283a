// ZIP: the end-of-central-directory record (PK 05 06) lies within the last
// 22 + 65535 bytes (its fixed part and the longest comment); it gives the
// count and offset of the central directory headers (PK 01 02), which hold
// each entry's flags (+8), method (+10), CRC-32 (+16), packed size (+20),
// size (+24), name (+46) and local header offset (+42). The archive is one
// disk: both disk numbers in the end record are 0, and the directory fills
// exactly the space up to the end record, as unzip requires.
#include "bnoxp/archive_check/archive_entry.h"
#include "bnoxp/archive_check/file_reading.h"
#include "bnoxp/archive_check/zip_local_header.h"

namespace {

constexpr uint16_t EndRecordSize = 22;
constexpr uint16_t LongestComment = 65535;
constexpr uint32_t EndRecordSignature = 0x06054B50u;
constexpr uint32_t CentralHeaderSignature = 0x02014B50u;
// ZIP64 keeps the real offset elsewhere; a DOS archive never needs it.
constexpr uint32_t Zip64Marker = 0xFFFFFFFFu;
constexpr uint16_t ChunkSize = 128;

bool IsEndRecordAt(uint16_t handle, uint32_t position, uint32_t fileLength, uint8_t* record)
{
    if (!ReadAt(handle, position, record, EndRecordSize) || Word32At(record) != EndRecordSignature) {
        return false;
    }
    // The comment must run exactly to the end of the file.
    return position + EndRecordSize + Word16At(record + 20) == fileLength;
}

// Searches backwards, chunk by chunk, so the last record in the file wins.
bool FindEndRecord(uint16_t handle, uint32_t fileLength, uint8_t* record, uint32_t& at)
{
    if (fileLength < EndRecordSize) {
        return false;
    }
    uint32_t last = fileLength - EndRecordSize;
    uint32_t lowest = last > LongestComment ? last - LongestComment : 0;
    uint8_t chunk[ChunkSize];
    uint32_t high = last;
    for (;;) {
        uint32_t low = (high - lowest > ChunkSize - 4u) ? high - (ChunkSize - 4u) : lowest;
        if (!ReadAt(handle, low, chunk, static_cast<uint16_t>(high + 4 - low))) {
            return false;
        }
        for (uint32_t p = high + 1; p-- > low;) {
            if (Word32At(chunk + (p - low)) == EndRecordSignature && IsEndRecordAt(handle, p, fileLength, record)) {
                at = p;
                return true;
            }
        }
        if (low == lowest) {
            return false;
        }
        high = low - 1;
    }
}

}  // namespace

EntrySearch FindZipEntry(uint16_t handle, const FileName& name, EntryPlace& place)
{
    uint32_t fileLength = 0;
    uint8_t record[EndRecordSize];
    uint32_t endRecordAt = 0;
    if (!FileLength(handle, fileLength) || !FindEndRecord(handle, fileLength, record, endRecordAt)) {
        return EntrySearch::Damaged;
    }
    uint16_t entries = Word16At(record + 10);
    uint32_t directoryStart = Word32At(record + 16);
    if (directoryStart == Zip64Marker) {
        place.Method = PackMethod::Unknown;  // the directory lies beyond 32-bit offsets
        return EntrySearch::Found;
    }
    bool oneDisk = Word16At(record + 4) == 0 && Word16At(record + 6) == 0 && Word16At(record + 8) == entries;
    if (!oneDisk || directoryStart > endRecordAt || Word32At(record + 12) != endRecordAt - directoryStart) {
        return EntrySearch::Damaged;
    }
    EntrySearch result = EntrySearch::NotFound;
    uint8_t matched[CentralHeaderSize];
    bool renamed = false;  // the matched entry's extra field names another file
    uint32_t position = directoryStart;
    for (uint16_t i = 0; i < entries; ++i) {
        uint8_t header[CentralHeaderSize];
        if (!ReadAt(handle, position, header, CentralHeaderSize) || Word32At(header) != CentralHeaderSignature) {
            return EntrySearch::Damaged;
        }
        uint16_t nameLength = Word16At(header + 28);
        uint8_t stored[sizeof(FileName::Text)];
        bool nameMatches = nameLength == name.Length &&
                           ReadAt(handle, position + CentralHeaderSize, stored, nameLength) &&
                           NameEquals(stored, nameLength, name);
        result = WithEntry(result, nameMatches);
        if (nameMatches) {
            if (!ExtraFieldFits(handle, position + CentralHeaderSize + nameLength, Word16At(header + 30), renamed)) {
                return EntrySearch::Damaged;
            }
            for (uint16_t b = 0; b < CentralHeaderSize; ++b) {
                matched[b] = header[b];
            }
        }
        position += CentralHeaderSize + nameLength + Word16At(header + 30) + Word16At(header + 32);
        if (position > endRecordAt) {
            return EntrySearch::Damaged;
        }
    }
    if (position != endRecordAt) {
        return EntrySearch::Damaged;
    }
    if (result != EntrySearch::Found) {
        return result;
    }
    if (!PlaceOfZipEntry(handle, matched, name, directoryStart, place)) {
        return EntrySearch::Damaged;
    }
    if (renamed) {
        place.Method = PackMethod::Unknown;
    }
    return EntrySearch::Found;
}
