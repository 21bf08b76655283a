// B-NOXP packs every ordinary file of the current directory into an archive
// of its own, through the command interpreter named by COMSPEC.
#include "bnoxp/archiving_run.h"
#include "bnoxp/banner.h"
#include "bnoxp/command_line.h"
#include "bnoxp/directory_scan.h"
#include "bnoxp/settings.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/program.h"

void ProgramMain()
{
    SetDefaultSettings();
    ReadParameters(DosCommandTail());
    ClearScreen();
    ShowBanner();
    ScanDirectory();
    WriteLineEnd();
    ArchiveAll();
    WriteLineEnd();
    ShortString<24> countLine;
    countLine.Assign("Total files:");
    AppendDecimal(countLine, FileCount);
    WriteLine(countLine);
    Exit(0);
}
