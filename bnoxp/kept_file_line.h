#pragma once
// The line that says a file was kept, and why.
#include "bnoxp/archive_check/archive_check.h"

void ReportKeptFile(const FileName& fileName, const ArchiveName& archiveName, ArchiveCheck check);
