#pragma once
// Reads an entry's data back out of its archive, decodes it and compares it
// with the source file byte for byte.
#include <cstdint>

#include "bnoxp/archive_check/archive_entry.h"
#include "bnoxp/archive_check/data_check.h"

// `archive` and `source` are open handles; `sourceSize` is the source's length.
DataCheck CheckEntryData(uint16_t archive, uint16_t source, uint32_t sourceSize, const EntryPlace& place);
