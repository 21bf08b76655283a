#include "bnoxp/archive_check/entry_data.h"

#include "bnoxp/archive_check/archive_input.h"
#include "bnoxp/archive_check/decoder_tables.h"
#include "bnoxp/archive_check/source_match.h"

namespace {

// Program-wide rather than on the 8 KiB stack.
ArchiveInput Input;
SourceMatch Match;

DataCheck Decode(PackMethod method)
{
    switch (method) {
    case PackMethod::Stored:
        return CopyStoredInto(Input, Match);
    case PackMethod::Deflated:
        return InflateInto(Input, Match);
    case PackMethod::ArjCoded:
        return ExpandArjInto(Input, Match);
    case PackMethod::ArjFast:
        return ExpandArjFastInto(Input, Match);
    case PackMethod::Unknown:
        break;
    }
    return DataCheck::CannotCompare;
}

}  // namespace

DecoderTables Tables;

DataCheck FailureOf(const SourceMatch& match)
{
    return match.Differs ? DataCheck::Differs : DataCheck::Damaged;
}

DataCheck CopyStoredInto(ArchiveInput& input, SourceMatch& match)
{
    const uint8_t* bytes = nullptr;
    while (uint16_t count = TakeInputBytes(input, InputBlock, bytes)) {
        if (!PutBytes(match, bytes, count)) {
            return DataCheck::Differs;
        }
    }
    return input.Failed ? DataCheck::Damaged : DataCheck::Same;
}

DataCheck CheckEntryData(uint16_t archive, uint16_t source, uint32_t sourceSize, const EntryPlace& place)
{
    if (place.Method == PackMethod::Unknown) {
        return DataCheck::CannotCompare;
    }
    if (place.Size != sourceSize) {
        return DataCheck::Differs;
    }
    StartInput(Input, archive, place.DataStart, place.PackedSize);
    StartMatch(Match, source, sourceSize);
    DataCheck decoded = Decode(place.Method);
    if (decoded != DataCheck::Same) {
        return decoded;
    }
    // The output is the file itself; an entry that ends early, or whose CRC-32
    // is not the file's, disagrees with its own headers.
    if (!MatchedWhole(Match) || MatchedCrc32(Match) != place.Crc32) {
        return DataCheck::Damaged;
    }
    return DataCheck::Same;
}
