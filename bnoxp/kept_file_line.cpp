/*
 * Builds one console line saying why a file was kept: the check's result selects two pieces of
 * text, and the archive's name goes between them.
 */
#include "bnoxp/kept_file_line.h"

#include "machine/console.h"

namespace {

// The line: the file's name, then the reason around the archive's name.
struct Reason {
    const char* Before;
    // Empty where the sentence ends with the archive's name.
    const char* After;
};

Reason ReasonOf(ArchiveCheck check)
{
    switch (check) {
    // Holds gives no reason to keep a file, so it leaves the switch for the neutral text at the
    // end.
    case ArchiveCheck::Holds:
        break;
    case ArchiveCheck::SourceUnreadable:
        return {" kept: it could not be read to compare it with ", ""};
    case ArchiveCheck::ArchiveMissing:
        return {" kept: no archive named ", ""};
    case ArchiveCheck::ArchiveUnreadable:
        return {" kept: cannot read the archive ", ""};
    case ArchiveCheck::ArchiveDamaged:
        return {" kept: ", " is damaged"};
    case ArchiveCheck::EntryMissing:
        return {" kept: not found in ", ""};
    case ArchiveCheck::EntryTwice:
        return {" kept: ", " holds it more than once"};
    case ArchiveCheck::DataDiffers:
        return {" kept: the data in ", " does not match the file"};
    case ArchiveCheck::CannotCompare:
        return {" kept: cannot compare it with ", " (method, size or file type)"};
    case ArchiveCheck::NotCommitted:
        return {" kept: DOS could not write ", " out to the disk"};
    }
    return {" kept: ", ""};
}

}  // namespace

void ReportKeptFile(const FileName& fileName, const ArchiveName& archiveName, ArchiveCheck check)
{
    Reason reason = ReasonOf(check);
    // The pieces bring their own spaces: ArchiveDamaged for A.TXT and A.ZIP gives "A.TXT kept:
    // A.ZIP is damaged".
    ShortString<255> line;
    line.Assign(fileName);
    line.Append(reason.Before);
    line.Append(archiveName);
    line.Append(reason.After);
    WriteLine(line);
}
