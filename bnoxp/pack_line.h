#pragma once
// How the archiving run names an entry's archive and builds its packing line.
#include "bnoxp/archive_check/dos_file_names.h"
#include "machine/short_string.h"

using PackLineText = ShortString<50>;

// Removes the four characters that end the name (the dot and a three-letter
// extension, as a rule); names of three characters or fewer stay whole.
void CutToBaseName(FileName& name);

// The cut name followed by ArchiveExtension.
ArchiveName ArchiveNameOf(const FileName& baseName);

// ArchiverCommand, the archive name, one blank and the file's full name.
PackLineText BuildPackLine(const ArchiveName& archiveName, const FileName& fullName);

// The archive that a packing line names: the word after ArchiverCommand.
ArchiveName ArchiveNameOnPackLine(const PackLineText& packLine);
