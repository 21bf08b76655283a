#include "bnoxp/archive_check/entry_data.h"

#include "bnoxp/archive_check/archive_input.h"
#include "bnoxp/archive_check/decoder_tables.h"
#include "bnoxp/archive_check/source_match.h"

namespace {

// What decoding an entry needs, on the stack while it runs: the deepest calls
// of B-NOXP (its command's start, or this check) use under half of the 8 KiB
// stack even so, and the memory DOS gives the program is this much less.
struct EntryDecoding {
    ArchiveInput Input;
    SourceMatch Match;
    DecoderTables Tables;
};

DataCheck Decode(PackMethod method, EntryDecoding& decoding)
{
    switch (method) {
    case PackMethod::Stored:
        return CopyStoredInto(decoding.Input, decoding.Match);
    case PackMethod::Deflated:
        return InflateInto(decoding.Input, decoding.Match, decoding.Tables.Deflate);
    case PackMethod::ArjCoded:
        return ExpandArjInto(decoding.Input, decoding.Match, decoding.Tables.Arj);
    case PackMethod::ArjFast:
        return ExpandArjFastInto(decoding.Input, decoding.Match);
    case PackMethod::Unknown:
        break;
    }
    return DataCheck::CannotCompare;
}

}  // namespace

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

namespace {

DataCheck DecodeAgainstSource(uint16_t archive, uint16_t source, uint32_t sourceSize, const EntryPlace& place,
                              HistoryWindow window)
{
    EntryDecoding decoding;
    StartInput(decoding.Input, archive, place.DataStart, place.PackedSize);
    StartMatch(decoding.Match, source, sourceSize, window);
    DataCheck decoded = Decode(place.Method, decoding);
    if (decoded != DataCheck::Same) {
        return decoded;
    }
    // The output is the file itself; an entry that ends early, or whose CRC-32
    // is not the file's, disagrees with its own headers.
    if (!MatchedWhole(decoding.Match) || MatchedCrc32(decoding.Match) != place.Crc32) {
        return DataCheck::Damaged;
    }
    return DataCheck::Same;
}

}  // namespace

DataCheck CheckEntryData(uint16_t archive, uint16_t source, uint32_t sourceSize, const EntryPlace& place)
{
    if (place.Method == PackMethod::Unknown) {
        return DataCheck::CannotCompare;
    }
    if (place.Size != sourceSize) {
        return DataCheck::Differs;
    }
    HistoryWindow window = BorrowWindow();
    DataCheck check = DecodeAgainstSource(archive, source, sourceSize, place, window);
    ReturnWindow(window);
    return check;
}
