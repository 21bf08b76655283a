#pragma once
// The names the check compares: a DOS file name (8.3, up to 12 characters)
// and the name of its archive (a cut name and an extension, up to 27).
#include "machine/short_string.h"

using FileName = ShortString<12>;
using ArchiveName = ShortString<27>;
