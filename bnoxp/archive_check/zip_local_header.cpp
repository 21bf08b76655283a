// The local header holds the version needed (+4), flags (+6), method (+8),
// CRC-32 (+14), packed size (+18), size (+22), name length (+26) and extra
// length (+28); the name follows at +30, then the extra field, then the data.
// An extra field is a series of blocks (an id, a size, that many bytes) that
// must fill it exactly, or unzip refuses the entry.
#include "bnoxp/archive_check/zip_local_header.h"

#include "bnoxp/archive_check/file_reading.h"
#include "machine/dos.h"

namespace {

constexpr uint16_t LocalHeaderSize = 30;
constexpr uint32_t LocalHeaderSignature = 0x04034B50u;
constexpr uint16_t Encrypted = 0x0001;
// The CRC-32 and sizes follow the data (12 bytes, 16 with a signature); the
// local header may hold zeros. unzip counts them in: where they do not fit
// before what comes next, it refuses the archive.
constexpr uint16_t SizesAfterData = 0x0008;
constexpr uint32_t DescriptorSignature = 0x08074B50u;
constexpr uint16_t DescriptorSize = 12;
constexpr uint32_t Zip64Marker = 0xFFFFFFFFu;
constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodDeflated = 8;
// Version 2.0 unpackers read stored and deflated entries; an entry that asks
// for more was written for features this program does not know.
constexpr uint8_t DeflateVersion = 20;
// Its second byte names no system: unzip asks before it unpacks an entry that
// says VMS there, and other systems' unpackers may convert.
constexpr uint16_t ExtraBlockHeader = 4;
constexpr uint16_t UnicodePathBlock = 0x7075;
// The central header's "made by" system (+5) tells how to read its external
// attributes (+38): the DOS attribute byte in the lowest byte for every
// system, and, made on Unix, the file's mode in the upper half. unzip makes
// a symlink, a folder or a device of what they describe, or skips a volume
// label; only a plain file gives back the bytes compared. Other systems'
// attributes are not read here, so their entries are not compared.
constexpr uint8_t MadeOnDos = 0;
constexpr uint8_t MadeOnUnix = 3;
constexpr uint8_t MadeOnOs2 = 6;
constexpr uint8_t MadeOnNtfs = 10;         // PKWARE's number; Info-ZIP gives NTFS 11
constexpr uint8_t MadeOnInfoZipNtfs = 11;  // PKWARE's MVS; unzip reads DOS attributes for both
constexpr uint8_t MadeOnVfat = 14;
constexpr uint8_t NotFileAttributes = FileAttribute::VolumeLabel | FileAttribute::Directory;
constexpr uint32_t UnixFileType = 0170000;
constexpr uint32_t UnixRegularFile = 0100000;

bool DescribesPlainFile(const uint8_t* central)
{
    uint32_t attributes = Word32At(central + 38);
    if ((attributes & NotFileAttributes) != 0) {
        return false;
    }
    switch (central[5]) {
    case MadeOnDos:
    case MadeOnOs2:
    case MadeOnNtfs:
    case MadeOnInfoZipNtfs:
    case MadeOnVfat:
        return true;
    case MadeOnUnix: {
        uint32_t type = (attributes >> 16) & UnixFileType;
        return type == 0 || type == UnixRegularFile;  // no mode at all: unzip makes a plain file
    }
    default:
        return false;
    }
}

PackMethod MethodOf(const uint8_t* central)
{
    uint16_t flags = Word16At(central + 8);
    uint16_t method = Word16At(central + 10);
    bool zip64 = Word32At(central + 20) == Zip64Marker || Word32At(central + 24) == Zip64Marker ||
                 Word32At(central + 42) == Zip64Marker;
    if ((flags & Encrypted) != 0 || zip64 || central[6] > DeflateVersion || central[7] != 0 ||
        !DescribesPlainFile(central)) {
        return PackMethod::Unknown;
    }
    if (method == MethodStored) {
        return PackMethod::Stored;
    }
    return method == MethodDeflated ? PackMethod::Deflated : PackMethod::Unknown;
}

bool SameFacts(const uint8_t* local, const uint8_t* central)
{
    bool sameMethod = Word16At(local + 6) == Word16At(central + 8) && Word16At(local + 8) == Word16At(central + 10);
    bool same = Word32At(local + 14) == Word32At(central + 16) && Word32At(local + 18) == Word32At(central + 20) &&
                Word32At(local + 22) == Word32At(central + 24);
    bool zeros = Word32At(local + 14) == 0 && Word32At(local + 18) == 0 && Word32At(local + 22) == 0;
    return sameMethod && (same || ((Word16At(central + 8) & SizesAfterData) != 0 && zeros));
}

// Where the sizes follow the data, they must be there, within `room`, and
// agree with the central header's.
bool DescriptorFollows(uint16_t handle, const uint8_t* central, uint32_t at, uint32_t room)
{
    if ((Word16At(central + 8) & SizesAfterData) == 0) {
        return true;
    }
    uint8_t descriptor[DescriptorSize + 4];
    uint16_t size = room < sizeof descriptor ? static_cast<uint16_t>(room) : sizeof descriptor;
    if (size < DescriptorSize || !ReadAt(handle, at, descriptor, size)) {
        return false;
    }
    const uint8_t* sizes = Word32At(descriptor) == DescriptorSignature ? descriptor + 4 : descriptor;
    return sizes + DescriptorSize <= descriptor + size && Word32At(sizes) == Word32At(central + 16) &&
           Word32At(sizes + 4) == Word32At(central + 20) && Word32At(sizes + 8) == Word32At(central + 24);
}

}  // namespace

bool ExtraFieldFits(uint16_t handle, uint32_t at, uint16_t length, bool& renamed)
{
    uint32_t end = at + length;
    renamed = false;
    while (at != end) {
        uint8_t block[ExtraBlockHeader];
        if (end - at < ExtraBlockHeader || !ReadAt(handle, at, block, ExtraBlockHeader) ||
            Word16At(block + 2) > end - at - ExtraBlockHeader) {
            return false;
        }
        renamed = renamed || Word16At(block) == UnicodePathBlock;
        at += ExtraBlockHeader + Word16At(block + 2);
    }
    return true;
}

bool PlaceOfZipEntry(uint16_t handle, const uint8_t* central, const FileName& name, uint32_t directoryStart,
                     EntryPlace& place)
{
    place.Method = MethodOf(central);
    place.Crc32 = Word32At(central + 16);
    place.PackedSize = Word32At(central + 20);
    place.Size = Word32At(central + 24);
    uint32_t offset = Word32At(central + 42);
    if (place.Method == PackMethod::Unknown) {
        return true;  // nothing more to compare
    }
    uint8_t local[LocalHeaderSize];
    uint8_t stored[sizeof(FileName::Text)];
    if (offset > directoryStart || directoryStart - offset < LocalHeaderSize ||
        !ReadAt(handle, offset, local, LocalHeaderSize) || Word32At(local) != LocalHeaderSignature ||
        Word16At(local + 26) != name.Length) {
        return false;
    }
    if (Word32At(local + 18) == Zip64Marker || Word32At(local + 22) == Zip64Marker || local[4] > DeflateVersion ||
        local[5] != 0) {
        place.Method = PackMethod::Unknown;  // sizes in a ZIP64 extra field, or a newer format
        return true;
    }
    if (!SameFacts(local, central) || !ReadAt(handle, offset + LocalHeaderSize, stored, name.Length) ||
        !NameEquals(stored, name.Length, name)) {
        return false;
    }
    place.DataStart = offset + LocalHeaderSize + name.Length + Word16At(local + 28);
    bool renamed = false;
    if (!ExtraFieldFits(handle, offset + LocalHeaderSize + name.Length, Word16At(local + 28), renamed) ||
        place.DataStart > directoryStart || place.PackedSize > directoryStart - place.DataStart) {
        return false;
    }
    if (renamed) {
        place.Method = PackMethod::Unknown;  // unzip would give the data back under another name
    }
    uint32_t dataEnd = place.DataStart + place.PackedSize;
    return DescriptorFollows(handle, central, dataEnd, directoryStart - dataEnd);
}
