/*
 * Alters one chosen property of the first entry in a ZIP or ARJ archive, for tests of how the
 * check judges it. The functions that take a folder read the whole archive into a string, locate
 * the entry's headers, change bytes at fixed offsets and write the archive back under its name.
 * After a changed ARJ header field its CRC-32 is made right again, so that the new value is judged
 * and not a broken header; DamageArjHeader alone leaves the old CRC-32 standing. ZIP headers carry
 * no checksum of their own, but some fields stand in both the local and the central header.
 */
#include "tests/archive_check/damaged_archive.h"

#include <zlib.h>

#include <stdexcept>

namespace test {
namespace {

// Little-endian, built from the highest byte down: 34 12 gives 0x1234. A field past the end
// throws, which ends the test.
uint32_t Word(const std::string& bytes, size_t at, int size)
{
    if (at + size > bytes.size()) {
        throw std::runtime_error("archive too short for its fields");
    }
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// Stores the lowest byte first and checks no bounds: at + 3 must lie inside the archive.
void SetWord32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i));
    }
}

uint32_t Crc32Of(const std::string& bytes, size_t at, size_t size)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(size)));
}

// The basic header's CRC-32 follows it.
void FixArjHeaderCrc(std::string& bytes, const EntryFields& entry)
{
    // Must come after the last change to the basic header. The CRC-32 lies outside the bytes it
    // covers, so writing it does not alter them.
    SetWord32(bytes, entry.Header + entry.HeaderSize, Crc32Of(bytes, entry.Header, entry.HeaderSize));
}

}  // namespace

bool IsArj(const std::string& archive)
{
    return archive.size() >= 2 && static_cast<uint8_t>(archive[0]) == 0x60 && static_cast<uint8_t>(archive[1]) == 0xEA;
}

EntryFields FirstZipEntry(const std::string& archive)
{
    size_t end = archive.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) {
        throw std::runtime_error("no end of central directory");
    }
    EntryFields entry{};
    entry.Central = Word(archive, end + 16, 4);
    entry.Header = Word(archive, entry.Central + 42, 4);
    entry.PackedSize = Word(archive, entry.Central + 20, 4);
    // The name and extra lengths come from the local header, as its extra field may differ from
    // the central one. With the header at 0, a name of 10 bytes and no extra field, the data
    // starts at 40.
    entry.Data = entry.Header + 30 + Word(archive, entry.Header + 26, 2) + Word(archive, entry.Header + 28, 2);
    return entry;
}

EntryFields FirstArjEntry(const std::string& archive)
{
    // The archive's own header: id, size, basic header, CRC-32, no extended headers.
    size_t file = 4 + Word(archive, 2, 2) + 4 + 2;
    EntryFields entry{};
    entry.HeaderSize = static_cast<uint16_t>(Word(archive, file + 2, 2));
    entry.Header = file + 4;
    entry.PackedSize = Word(archive, entry.Header + 12, 4);
    // Skips the CRC-32 and the zero size that ends the extended headers, so it holds only for an
    // entry without any. A basic header of 46 bytes at 54 puts the data at 106.
    entry.Data = entry.Header + entry.HeaderSize + 4 + 2;
    return entry;
}

namespace {

// Where one 32-bit field of the first entry stands: in the ARJ file header,
// or in the ZIP local and central headers.
struct EntryField {
    // Counted from the basic header, after the id and size; the ZIP offsets count from each
    // header's signature.
    size_t Arj;
    size_t ZipLocal;
    size_t ZipCentral;
};

// Writes both ZIP headers alike, so that they do not contradict each other over the field.
void SetEntryField(std::string& bytes, EntryField field, uint32_t value)
{
    if (IsArj(bytes)) {
        EntryFields entry = FirstArjEntry(bytes);
        SetWord32(bytes, entry.Header + field.Arj, value);
        FixArjHeaderCrc(bytes, entry);
    } else {
        EntryFields entry = FirstZipEntry(bytes);
        SetWord32(bytes, entry.Header + field.ZipLocal, value);
        SetWord32(bytes, entry.Central + field.ZipCentral, value);
    }
}

}  // namespace

void FlipDataByte(const test::TestFolder& folder, const std::string& archive)
{
    std::string bytes = folder.Read(archive);
    EntryFields entry = IsArj(bytes) ? FirstArjEntry(bytes) : FirstZipEntry(bytes);
    // The middle byte, 50 of 101, with all its bits turned, so it always changes. The headers keep
    // their sizes and the CRC-32 of the data before.
    bytes.at(entry.Data + entry.PackedSize / 2) ^= '\xFF';
    folder.Write(archive, bytes);
}

void ForgeCrc(const test::TestFolder& folder, const std::string& archive, const std::string& contents)
{
    std::string bytes = folder.Read(archive);
    ForgeCrc(bytes, contents);
    folder.Write(archive, bytes);
}

// The packed data stays as it is; only the stored CRC-32 now speaks for the given contents.
void ForgeCrc(std::string& bytes, const std::string& contents)
{
    SetEntryField(bytes, {20, 14, 16}, Crc32Of(contents, 0, contents.size()));
}

void DamageArjHeader(const test::TestFolder& folder, const std::string& archive)
{
    std::string bytes = folder.Read(archive);
    bytes.at(FirstArjEntry(bytes).Header + 8) ^= 0x01;  // the file's time
    folder.Write(archive, bytes);
}

// No byte is removed: the headers merely state half the packed size, 50 for 101, and everything
// behind the data keeps its place.
void CutEntryShort(const test::TestFolder& folder, const std::string& archive)
{
    std::string bytes = folder.Read(archive);
    const EntryFields entry = IsArj(bytes) ? FirstArjEntry(bytes) : FirstZipEntry(bytes);
    SetEntryField(bytes, {12, 18, 20}, entry.PackedSize / 2);
    folder.Write(archive, bytes);
}

void SetArjMethod(const test::TestFolder& folder, const std::string& archive, uint8_t method)
{
    std::string bytes = folder.Read(archive);
    EntryFields entry = FirstArjEntry(bytes);
    bytes.at(entry.Header + 5) = static_cast<char>(method);
    FixArjHeaderCrc(bytes, entry);
    folder.Write(archive, bytes);
}

// Changes the stated unpacked size alone; the packed size, the data and its CRC-32 stay.
void SetEntrySize(const test::TestFolder& folder, const std::string& archive, uint32_t size)
{
    std::string bytes = folder.Read(archive);
    SetEntryField(bytes, {16, 22, 24}, size);
    folder.Write(archive, bytes);
}

// The two headers get separate values, so a test can make them disagree. Only the low byte of each
// two-byte field is set.
void SetZipVersionNeeded(const test::TestFolder& folder, const std::string& archive, uint8_t central, uint8_t local)
{
    std::string bytes = folder.Read(archive);
    EntryFields entry = FirstZipEntry(bytes);
    bytes.at(entry.Central + 6) = static_cast<char>(central);
    bytes.at(entry.Header + 4) = static_cast<char>(local);
    folder.Write(archive, bytes);
}

void SetZipEntryKind(const test::TestFolder& folder, const std::string& archive, uint8_t madeBy, uint32_t attributes)
{
    std::string bytes = folder.Read(archive);
    EntryFields entry = FirstZipEntry(bytes);
    // The high byte of the version made by names the host system, which decides how the attributes
    // are to be read.
    bytes.at(entry.Central + 5) = static_cast<char>(madeBy);
    SetWord32(bytes, entry.Central + 38, attributes);
    folder.Write(archive, bytes);
}

void SetArjEntryKind(const test::TestFolder& folder, const std::string& archive, uint8_t madeOn, uint8_t type,
                     uint16_t mode)
{
    std::string bytes = folder.Read(archive);
    EntryFields entry = FirstArjEntry(bytes);
    bytes.at(entry.Header + 3) = static_cast<char>(madeOn);
    bytes.at(entry.Header + 6) = static_cast<char>(type);
    // The mode goes in low byte first: 0xA1FF is stored as FF A1.
    bytes.at(entry.Header + 26) = static_cast<char>(mode & 0xFF);
    bytes.at(entry.Header + 27) = static_cast<char>(mode >> 8);
    FixArjHeaderCrc(bytes, entry);
    folder.Write(archive, bytes);
}

}  // namespace test
