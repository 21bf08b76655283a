/*
 * Sets the archiver command and the archive extension together, so that the two match.
 */
#include "bnoxp/settings.h"

ShortString<15> ArchiveExtension;
ShortString<15> ArchiverCommand;
int16_t MoveToArchive;

void SetDefaultSettings()
{
    MoveToArchive = 0;
    ArchiveExtension.Assign(".ZIP");
    // Ends in a blank because BuildPackLine adds none before the archive name.
    ArchiverCommand.Assign("pkzip ");
}

void UseArj()
{
    ArchiveExtension.Assign(".ARJ");
    ArchiverCommand.Assign("arj a ");
}
