/*
 * Turns a file name into an archive name and a packing line, and reads the archive name back from
 * such a line. Writer and reader both go by ArchiverCommand, so it must stay the same between the
 * two.
 */
#include "bnoxp/pack_line.h"

#include "bnoxp/settings.h"

void CutToBaseName(FileName& name)
{
    // Four characters from position L - 3 (counted from 1); none when L < 4.
    if (name.Length >= 4) {
        name.Erase(static_cast<uint8_t>(name.Length - 4), 4);
    }
}

ArchiveName ArchiveNameOf(const FileName& baseName)
{
    ArchiveName archiveName;
    archiveName.Assign(baseName);
    archiveName.Append(ArchiveExtension);
    return archiveName;
}

PackLineText BuildPackLine(const ArchiveName& archiveName, const FileName& fullName)
{
    PackLineText packLine;
    packLine.Assign(ArchiverCommand);
    packLine.Append(archiveName);
    packLine.Append(' ');
    packLine.Append(fullName);
    return packLine;
}

ArchiveName ArchiveNameOnPackLine(const PackLineText& packLine)
{
    ArchiveName archiveName;
    archiveName.Clear();
    // With ArchiverCommand "pkzip " the scan starts at index 6, so "pkzip A.ZIP A.TXT" gives
    // A.ZIP.
    for (uint8_t i = ArchiverCommand.Length; i < packLine.Length && packLine.Text[i] != ' '; ++i) {
        archiveName.Append(packLine.Text[i]);
    }
    return archiveName;
}
