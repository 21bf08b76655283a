/*
 * Folds entries that share the wanted name into one verdict, and compares stored names with it.
 */
#include "bnoxp/archive_entry.h"

EntrySearch WithEntry(EntrySearch sofar, bool nameMatches, const FileFacts& stored, const FileFacts& expected)
{
    // Matches is final: a later entry of that name with other facts cannot turn it into Differs.
    if (!nameMatches || sofar == EntrySearch::Matches) {
        return sofar;
    }
    bool same = stored.Size == expected.Size && stored.Crc32 == expected.Crc32;
    return same ? EntrySearch::Matches : EntrySearch::Differs;
}

bool NameEquals(const uint8_t* stored, uint16_t length, const FileName& name)
{
    if (length != name.Length) {
        return false;
    }
    for (uint16_t i = 0; i < length; ++i) {
        if (stored[i] != static_cast<uint8_t>(name.Text[i])) {
            return false;
        }
    }
    return true;
}
