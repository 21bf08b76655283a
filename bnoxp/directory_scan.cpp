#include "bnoxp/directory_scan.h"

#include "machine/console.h"
#include "machine/dos.h"

int16_t FileCount;

namespace {

bool IsArchiveName(const ShortString<12>& name)
{
    return name.Contains(".ZIP") || name.Contains(".ARJ");
}

// An archiver would take a name beginning with "-" for a switch.
bool IsSwitchName(const ShortString<12>& name)
{
    return name.Length > 0 && name.Text[0] == '-';
}

}  // namespace

void ScanDirectory()
{
    FileCount = 0;
    SearchRecord record;
    // Attribute 20h: every ordinary file, read-only or not; no hidden or
    // system files, no directories, no volume label.
    if (DosFindFirst("*.*", FileAttribute::Archive, record) != DosError::None) {
        WriteLine("No files in this directory!");
        return;
    }
    do {
        ShortString<12> name;
        name.Assign(record.Name);
        if (IsArchiveName(name) || IsSwitchName(name)) {
            continue;
        }
        if (FileCount == FileTableSize) {
            WriteLine("Too many files in directory!");
            return;
        }
        FileEntry entry;
        entry.Name.Assign(name);
        entry.FullName.Clear();
        ++FileCount;
        WriteFileEntry(FileCount, entry);
    } while (DosFindNext(record) == DosError::None);
}
