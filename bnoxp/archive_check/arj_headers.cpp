// ARJ: a chain of headers, each "60 EA", the basic header's size (0 ends the
// archive), the basic header, its CRC-32, then extended headers (a size, the
// data and a CRC-32 each, until a size of 0), then the entry's packed data.
// The first header describes the archive itself and has no data. The fixed
// part of a file header holds the host system (+3), flags (+4), method (+5),
// type (+6), packed size (+12), original size (+16), CRC-32 (+20) and access
// mode (+26); the name follows the fixed part.
#include "bnoxp/archive_check/archive_entry.h"
#include "bnoxp/archive_check/crc32.h"
#include "bnoxp/archive_check/file_reading.h"
#include "machine/dos.h"

namespace {

constexpr uint8_t HeaderId0 = 0x60;
constexpr uint8_t HeaderId1 = 0xEA;
constexpr uint16_t LongestBasicHeader = 2600;
// The fixed part is at least this long: everything up to the CRC-32.
constexpr uint8_t FieldsUsed = 24;
// A longer one goes on with fields that change what arj unpacks: in the
// archive's header the last chapter (+29: a chapter archive gives back the
// entries of one chapter only), in a file's header the offset in the file
// where its data goes (+30, 4 bytes: arj writes the data there).
constexpr uint8_t LastChapter = 29;
constexpr uint8_t DataOffsetInFile = 30;
constexpr uint8_t FieldsRead = 34;
// The version needed to unpack an entry (+2): arj knows none beyond 11, and
// it refuses method 4 from the first version (+1).
constexpr uint8_t NewestVersion = 11;
constexpr uint8_t FirstVersion = 1;
// File types: 1 is a text file; arj makes a folder, a volume label, a chapter
// label or a symlink or device (type 6, arj's Unix special files) of any but
// these two.
constexpr uint8_t BinaryFile = 0;
constexpr uint8_t CommentHeader = 2;  // the archive's own header
// The access mode holds DOS attributes where the archive was made on DOS,
// OS/2 or Windows, and arj's Unix mode on Unix, whose type bits arj sets to
// 010000 for a plain file. Other systems' modes are not read here.
constexpr uint8_t MadeOnDos = 0;
constexpr uint8_t MadeOnUnix = 2;
constexpr uint8_t MadeOnOs2 = 5;
constexpr uint8_t MadeOnWindows95 = 10;
constexpr uint8_t MadeOnWindows = 11;
constexpr uint8_t AccessMode = 26;
constexpr uint16_t NotFileAttributes = FileAttribute::VolumeLabel | FileAttribute::Directory;
constexpr uint16_t UnixFileType = 0170000;
constexpr uint16_t ArjUnixPlainFile = 0010000;
// Encrypted, or split across volumes: the data here is not the whole file.
constexpr uint8_t NotWholeHere = 0x01 | 0x04 | 0x08;
// In the archive's header: names in an ANSI code page, a security envelope,
// alternate names; arj unpacks such an archive only with options, or not at all.
constexpr uint8_t ArchiveFlagsUnchecked = 0x02 | 0x40 | 0x80;
constexpr uint8_t CrcChunk = 128;

struct HeaderWalk {
    uint16_t Handle;
    uint32_t Position;
    uint32_t FileLength;
};

// `size` bytes at `position`, followed by their CRC-32.
bool CrcFollows(const HeaderWalk& walk, uint32_t position, uint16_t size)
{
    uint8_t chunk[CrcChunk];
    uint32_t running = Crc32Start;
    for (uint16_t done = 0; done < size;) {
        uint16_t part = size - done < CrcChunk ? static_cast<uint16_t>(size - done) : CrcChunk;
        if (!ReadAt(walk.Handle, position + done, chunk, part)) {
            return false;
        }
        running = Crc32Update(running, chunk, part);
        done = static_cast<uint16_t>(done + part);
    }
    uint8_t stored[4];
    return ReadAt(walk.Handle, position + size, stored, 4) && Word32At(stored) == Crc32Finish(running);
}

// Checks and skips the extended headers after a basic header.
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
        if (!CrcFollows(walk, walk.Position, Word16At(size))) {
            return false;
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

// A binary file alone: a text entry is converted as it is unpacked on another
// system (arj on Linux drops the eighth bit of a DOS one), so its bytes are
// not what comes back; the other types are no files.
bool DescribesPlainFile(const uint8_t* fixed)
{
    uint16_t mode = Word16At(fixed + AccessMode);
    if (fixed[6] != BinaryFile) {
        return false;
    }
    switch (fixed[3]) {
    case MadeOnDos:
    case MadeOnOs2:
    case MadeOnWindows95:
    case MadeOnWindows:
        return (mode & NotFileAttributes) == 0;
    case MadeOnUnix:
        return (mode & UnixFileType) == 0 || (mode & UnixFileType) == ArjUnixPlainFile;
    default:
        return false;
    }
}

PackMethod MethodOf(const uint8_t* fixed)
{
    if ((fixed[4] & NotWholeHere) != 0 || !DescribesPlainFile(fixed) || Word32At(fixed + DataOffsetInFile) != 0 ||
        fixed[2] > NewestVersion) {
        return PackMethod::Unknown;
    }
    switch (fixed[5]) {
    case 0:
        return PackMethod::Stored;
    case 1:
    case 2:
    case 3:
        return PackMethod::ArjCoded;
    case 4:
        return fixed[1] == FirstVersion ? PackMethod::Unknown : PackMethod::ArjFast;
    default:
        return PackMethod::Unknown;
    }
}

void NotePlace(const uint8_t* fixed, uint32_t dataStart, bool archiveUnchecked, EntryPlace& place)
{
    place.DataStart = dataStart;
    place.PackedSize = Word32At(fixed + 12);
    place.Size = Word32At(fixed + 16);
    place.Crc32 = Word32At(fixed + 20);
    place.Method = archiveUnchecked ? PackMethod::Unknown : MethodOf(fixed);
}

// The fixed part of the basic header where the walk stands, the fields that
// lie beyond its size taken as 0; false when it does not fit the basic header.
// arj reads the archive header's fields from the basic header whatever the
// size of its fixed part says.
bool ReadFixedPart(const HeaderWalk& walk, uint16_t basicSize, bool archiveHeader, uint8_t* fixed)
{
    if (basicSize > LongestBasicHeader || basicSize < FieldsUsed ||
        !ReadAt(walk.Handle, walk.Position + 4, fixed, FieldsUsed) || fixed[0] < FieldsUsed || fixed[0] >= basicSize) {
        return false;
    }
    uint16_t size = archiveHeader ? basicSize : fixed[0];
    uint8_t present = size < FieldsRead ? static_cast<uint8_t>(size) : FieldsRead;
    for (uint8_t i = present; i < FieldsRead; ++i) {
        fixed[i] = 0;
    }
    uint16_t more = static_cast<uint16_t>(present - FieldsUsed);
    return more == 0 || ReadAt(walk.Handle, walk.Position + 4 + FieldsUsed, fixed + FieldsUsed, more);
}

}  // namespace

EntrySearch FindArjEntry(uint16_t handle, const FileName& name, EntryPlace& place)
{
    HeaderWalk walk{handle, 0, 0};
    if (!FileLength(handle, walk.FileLength)) {
        return EntrySearch::Damaged;
    }
    EntrySearch result = EntrySearch::NotFound;
    bool archiveUnchecked = false;  // a chapter archive, or flags this program does not check
    for (bool archiveHeader = true;; archiveHeader = false) {
        uint8_t start[4];
        if (!ReadAt(handle, walk.Position, start, 4) || start[0] != HeaderId0 || start[1] != HeaderId1) {
            return EntrySearch::Damaged;
        }
        uint16_t basicSize = Word16At(start + 2);
        if (basicSize == 0) {
            return archiveHeader ? EntrySearch::Damaged : result;
        }
        uint8_t fixed[FieldsRead];
        if (!ReadFixedPart(walk, basicSize, archiveHeader, fixed) || !CrcFollows(walk, walk.Position + 4, basicSize)) {
            return EntrySearch::Damaged;
        }
        if (archiveHeader) {
            archiveUnchecked = fixed[LastChapter] != 0 || (fixed[4] & ArchiveFlagsUnchecked) != 0;
        }
        // Entries of every type count: one of the file's name that is no file still takes its place.
        bool isEntry = !archiveHeader && fixed[6] != CommentHeader;
        bool nameMatches = isEntry && NameFollows(walk, fixed[0], basicSize, name);
        result = WithEntry(result, nameMatches);
        walk.Position += 4u + basicSize + 4u;  // id, size, basic header, its CRC-32
        if (!SkipExtendedHeaders(walk) || walk.Position > walk.FileLength) {
            return EntrySearch::Damaged;
        }
        uint32_t packedSize = archiveHeader ? 0 : Word32At(fixed + 12);
        if (packedSize > walk.FileLength - walk.Position) {
            return EntrySearch::Damaged;  // data beyond the end, or leading back into the archive
        }
        if (nameMatches) {
            NotePlace(fixed, walk.Position, archiveUnchecked, place);
        }
        walk.Position += packedSize;
    }
}
