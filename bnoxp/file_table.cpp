// The file table in the program's far data segment: 2199 entries of 28 bytes
// do not fit one 64 KiB segment beside the code, the data and the 8192-byte
// stack, so the real DOS program keeps them in a segment of their own.
#include "bnoxp/directory_scan.h"
#include "machine/far_data.h"
#include "machine/pc.h"

extern "C" const uint16_t FarDataBytes = FileTableSize * sizeof(FileEntry);

namespace {

FarPointer EntryAddress(int16_t number)
{
    return FarPointer{FarDataSegment(), static_cast<uint16_t>((number - 1) * sizeof(FileEntry))};
}

}  // namespace

FileEntry ReadFileEntry(int16_t number)
{
    FileEntry entry;
    CopyFromFar(&entry, EntryAddress(number), sizeof entry);
    return entry;
}

void WriteFileEntry(int16_t number, const FileEntry& entry)
{
    CopyToFar(EntryAddress(number), &entry, sizeof entry);
}
