/*
 * Keeps a running verdict on how many entries carry the wanted name, counting no further than two,
 * and supplies the exact name comparison behind it.
 */
#include "bnoxp/archive_check/archive_entry.h"

EntrySearch WithEntry(EntrySearch sofar, bool nameMatches)
{
    if (!nameMatches) {
        return sofar;
    }
    // A third match leaves Twice as it is.
    return sofar == EntrySearch::NotFound ? EntrySearch::Found : EntrySearch::Twice;
}

bool NameEquals(const uint8_t* stored, uint16_t length, const FileName& name)
{
    if (length != name.Length) {
        return false;
    }
    for (uint16_t i = 0; i < length; ++i) {
        // Without the cast, a name byte from 80h up would compare as negative where char is
        // signed, and never match.
        if (stored[i] != static_cast<uint8_t>(name.Text[i])) {
            return false;
        }
    }
    return true;
}
