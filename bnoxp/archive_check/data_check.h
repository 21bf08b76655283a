#pragma once
// What reading an entry's data back and comparing it with the source found.
#include <cstdint>

enum class DataCheck : uint8_t {
    Same,           // every byte, the size and the archive's CRC-32 agree
    Differs,        // the data gives back other bytes than the file holds
    Damaged,        // the data cannot be decoded, or disagrees with its own headers
    CannotCompare,  // packed in a way this program does not decode
};

struct ArchiveInput;
struct SourceMatch;
struct DeflateTables;
struct ArjTables;

// The decoders: they feed the match until the data ends.
DataCheck InflateInto(ArchiveInput& input, SourceMatch& match, DeflateTables& codes);
DataCheck CopyStoredInto(ArchiveInput& input, SourceMatch& match);
DataCheck ExpandArjInto(ArchiveInput& input, SourceMatch& match, ArjTables& codes);  // methods 1-3
DataCheck ExpandArjFastInto(ArchiveInput& input, SourceMatch& match);                // method 4

// Damaged, or Differs when the match already saw other bytes.
DataCheck FailureOf(const SourceMatch& match);
