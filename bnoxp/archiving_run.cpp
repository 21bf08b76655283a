#include "bnoxp/archiving_run.h"

#include "bnoxp/archive_check/archive_check.h"
#include "bnoxp/kept_file_line.h"
#include "bnoxp/directory_scan.h"
#include "bnoxp/environment.h"
#include "bnoxp/settings.h"
#include "machine/console.h"
#include "machine/dos.h"

PackLineText PackLine;

namespace {

// Scan code set 1: Esc pressed; its release is 81h.
constexpr uint8_t EscPressed = 0x01;

// The interpreter named by COMSPEC carries out one command line. Its result
// is not read: a start that fails simply does nothing.
void RunCommand(const char* line, uint8_t length)
{
    ShortString<255> tail;
    tail.Assign("/C ");
    tail.Append(line, length);
    EnvironmentValue interpreter = LookUpEnvironment("COMSPEC");
    DosExec(interpreter.CString(), tail.CString(), tail.Length);
}

// Runs the delete command only when the archive holds the file.
ArchiveCheck DeleteIfArchived(const ArchiveName& archiveName, const FileName& fullName)
{
    ArchiveCheck check = CheckArchiveHolds(archiveName, fullName);
    if (check == ArchiveCheck::Holds) {
        ShortString<255> deleteLine;
        deleteLine.Assign("del ");
        deleteLine.Append(fullName);
        RunCommand(deleteLine.CString(), deleteLine.Length);
    }
    return check;
}

}  // namespace

void RunEntryCommands(const PackLineText& packLine, int16_t entry)
{
    FileName fullName = ReadFileEntry(entry).FullName;
    ArchiveName archiveName = ArchiveNameOnPackLine(packLine);
    ArchiveCheck check = ArchiveCheck::Holds;
    SwapVectors();
    RunCommand(packLine.CString(), packLine.Length);
    if (MoveToArchive == 1) {
        check = DeleteIfArchived(archiveName, fullName);
    }
    SwapVectors();
    // Written with the program's own vectors in force, as all its text is.
    if (check != ArchiveCheck::Holds) {
        ReportKeptFile(fullName, archiveName, check);
    }
}

void ArchiveAll()
{
    int16_t count = FileCount;
    for (int16_t i = 1; i <= count; ++i) {
        FileEntry entry = ReadFileEntry(i);
        entry.FullName.Assign(entry.Name);
        CutToBaseName(entry.Name);
        WriteFileEntry(i, entry);
        PackLine = BuildPackLine(ArchiveNameOf(entry.Name), entry.FullName);
        RunEntryCommands(PackLine, i);
        if (ReadKeyboardPort() == EscPressed) {
            return;
        }
    }
}
