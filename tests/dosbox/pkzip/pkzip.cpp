// PKZIP.COM for the DOSBox runs of B-NOXP: "pkzip ARCHIVE FILE" writes a new
// ZIP archive holding FILE stored (no compression), with its size and CRC-32,
// so the archive check before a delete has something real to read. Exit code
// 0 when written, 1 for a bad command line or a file that cannot be read,
// 2 when the archive cannot be written.
#include "machine/dos.h"
#include "machine/program.h"
#include "tests/dosbox/support/dos_files.h"

namespace {

constexpr uint16_t ChunkBytes = 4096;
uint8_t Chunk[ChunkBytes];
uint32_t CrcTable[256];

void BuildCrcTable()
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        CrcTable[n] = c;
    }
}

struct Source {
    uint16_t Handle;
    uint32_t Size;
    uint32_t Crc;
};

// The first pass: size and CRC-32.
bool Measure(const char* name, Source& source)
{
    if (DosOpenForReading(name, source.Handle) != DosError::None) {
        return false;
    }
    uint32_t crc = 0xFFFFFFFFu;
    source.Size = 0;
    uint16_t got = 0;
    do {
        if (DosRead(source.Handle, Chunk, ChunkBytes, got) != DosError::None) {
            return false;
        }
        for (uint16_t i = 0; i < got; ++i) {
            crc = CrcTable[(crc ^ Chunk[i]) & 0xFF] ^ (crc >> 8);
        }
        source.Size += got;
    } while (got == ChunkBytes);
    source.Crc = ~crc;
    uint32_t position;
    return DosSeek(source.Handle, 0, SeekFromStart, position) == DosError::None;
}

struct Writer {
    uint16_t Handle;
    uint32_t Written;
    bool Good;

    void Bytes(const void* data, uint16_t count)
    {
        Good = WriteDosFile(Handle, data, count) && Good;
        Written += count;
    }
    void Word(uint16_t value) { Bytes(&value, 2); }
    void Long(uint32_t value) { Bytes(&value, 4); }
};

// The fields local and central headers share, from "version needed" on.
void CommonFields(Writer& out, const Source& source, uint16_t nameLength)
{
    out.Word(10);    // version needed: 1.0, stored
    out.Word(0);     // flags
    out.Word(0);     // method: stored
    out.Word(0);     // time
    out.Word(0x21);  // date: 1980-01-01
    out.Long(source.Crc);
    out.Long(source.Size);
    out.Long(source.Size);
    out.Word(nameLength);
    out.Word(0);  // extra field
}

bool WriteArchive(const char* archive, const char* name, uint16_t nameLength, Source& source)
{
    uint16_t handle;
    if (!CreateDosFile(archive, handle)) {
        return false;
    }
    Writer out{handle, 0, true};
    out.Long(0x04034B50);
    CommonFields(out, source, nameLength);
    out.Bytes(name, nameLength);
    uint16_t got = 0;
    do {
        if (DosRead(source.Handle, Chunk, ChunkBytes, got) != DosError::None) {
            out.Good = false;
            break;
        }
        out.Bytes(Chunk, got);
    } while (got == ChunkBytes);

    uint32_t centralStart = out.Written;
    out.Long(0x02014B50);
    out.Word(10);  // made by: MS-DOS, 1.0
    CommonFields(out, source, nameLength);
    out.Word(0);  // comment
    out.Word(0);  // disk
    out.Word(0);  // internal attributes
    out.Long(0);  // external attributes
    out.Long(0);  // local header offset
    out.Bytes(name, nameLength);
    uint32_t centralBytes = out.Written - centralStart;

    out.Long(0x06054B50);
    out.Word(0);
    out.Word(0);
    out.Word(1);
    out.Word(1);
    out.Long(centralBytes);
    out.Long(centralStart);
    out.Word(0);
    CloseDosFile(out.Handle);
    return out.Good;
}

// The next word of the tail as a zero-terminated name.
uint8_t NextWord(const ShortString<LongestCommandTail>& tail, uint8_t at, ShortString<LongestCommandTail>& word)
{
    word.Clear();
    while (at < tail.Length && tail.Text[at] == ' ') {
        ++at;
    }
    while (at < tail.Length && tail.Text[at] != ' ') {
        word.Append(tail.Text[at++]);
    }
    return at;
}

}  // namespace

void ProgramMain()
{
    BuildCrcTable();
    ShortString<LongestCommandTail> tail = DosCommandTail();
    ShortString<LongestCommandTail> archive;
    ShortString<LongestCommandTail> file;
    NextWord(tail, NextWord(tail, 0, archive), file);
    Source source{};
    if (archive.Length == 0 || file.Length == 0 || !Measure(file.Text, source)) {
        DosExit(1);
    }
    bool written = WriteArchive(archive.Text, file.Text, file.Length, source);
    DosClose(source.Handle);
    DosExit(written ? 0 : 2);
}
