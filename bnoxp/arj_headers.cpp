// ARJ: a chain of headers, each "60 EA", the basic header's size (0 ends the
// archive), the basic header, its CRC-32, then extended headers (a size, the
// data and a CRC-32 each, until a size of 0), then the entry's packed data.
// The first header describes the archive itself and has no data. The fixed
// part of a file header holds the type (+6), packed size (+12), original size
// (+16) and CRC-32 (+20); the name follows the fixed part.
#include "bnoxp/archive_entry.h"
#include "bnoxp/file_reading.h"

namespace {

constexpr uint8_t HeaderId0 = 0x60;
constexpr uint8_t HeaderId1 = 0xEA;
constexpr uint16_t LongestBasicHeader = 2600;
// The fixed part is at least this long: everything up to the CRC-32.
constexpr uint8_t FieldsUsed = 24;
constexpr uint8_t BinaryFile = 0;
constexpr uint8_t TextFile = 1;

struct HeaderWalk {
    uint16_t Handle;
    uint32_t Position;
};

// Skips the extended headers after a basic header.
bool SkipExtendedHeaders(HeaderWalk& walk)
{
    for (;;) {
        uint8_t size[2];
        if (!ReadAt(walk.Handle, walk.Position, size, 2)) {
            return false;
        }
        walk.Position += 2;
        if (Word16At(size) == 0) {
            return true;
        }
        walk.Position += Word16At(size) + 4u;
    }
}

bool NameFollows(const HeaderWalk& walk, uint8_t fixedPartSize, uint16_t basicSize, const FileName& name)
{
    // The name and its zero byte must lie inside the basic header.
    if (fixedPartSize + name.Length + 1u > basicSize) {
        return false;
    }
    uint8_t stored[sizeof(FileName::Text)];
    return ReadAt(walk.Handle, walk.Position + 4 + fixedPartSize, stored, static_cast<uint16_t>(name.Length + 1)) &&
           stored[name.Length] == 0 && NameEquals(stored, name.Length, name);
}

}  // namespace

EntrySearch SearchArjArchive(uint16_t handle, const FileName& name, const FileFacts& expected)
{
    HeaderWalk walk{handle, 0};
    EntrySearch result = EntrySearch::NotFound;
    for (bool archiveHeader = true;; archiveHeader = false) {
        uint8_t start[4];
        if (!ReadAt(handle, walk.Position, start, 4) || start[0] != HeaderId0 || start[1] != HeaderId1) {
            return EntrySearch::Damaged;
        }
        uint16_t basicSize = Word16At(start + 2);
        if (basicSize == 0) {
            return archiveHeader ? EntrySearch::Damaged : result;
        }
        uint8_t fixed[FieldsUsed];
        if (basicSize > LongestBasicHeader || basicSize < FieldsUsed ||
            !ReadAt(handle, walk.Position + 4, fixed, FieldsUsed) || fixed[0] < FieldsUsed || fixed[0] >= basicSize) {
            return EntrySearch::Damaged;
        }
        bool isFile = !archiveHeader && (fixed[6] == BinaryFile || fixed[6] == TextFile);
        bool nameMatches = isFile && NameFollows(walk, fixed[0], basicSize, name);
        result = WithEntry(result, nameMatches, FileFacts{Word32At(fixed + 16), Word32At(fixed + 20)}, expected);
        walk.Position += 4u + basicSize + 4u;  // id, size, basic header, its CRC-32
        if (!SkipExtendedHeaders(walk)) {
            return EntrySearch::Damaged;
        }
        uint32_t packedSize = archiveHeader ? 0 : Word32At(fixed + 12);
        if (packedSize > 0xFFFFFFFFu - walk.Position) {
            return EntrySearch::Damaged;  // a size that would lead back into the archive
        }
        walk.Position += packedSize;
    }
}
