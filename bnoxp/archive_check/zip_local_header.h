#pragma once
// A ZIP entry's local header (PK 03 04) must tell what its central directory
// header tells: unzip goes by the one, this program by both.
#include <cstdint>

#include "bnoxp/archive_check/archive_entry.h"

inline constexpr uint16_t CentralHeaderSize = 46;

// Whether the extra field's blocks fill its `length` bytes at `at` exactly;
// `renamed` tells whether one of them (Info-ZIP's Unicode path) gives the
// entry another name, which unzip takes instead.
bool ExtraFieldFits(uint16_t handle, uint32_t at, uint16_t length, bool& renamed);

// From the central header of the file's entry: where its data lies (before
// the central directory) and how it is packed. False when the local header is
// missing or disagrees, or the data does not fit before the directory.
bool PlaceOfZipEntry(uint16_t handle, const uint8_t* central, const FileName& name, uint32_t directoryStart,
                     EntryPlace& place);
