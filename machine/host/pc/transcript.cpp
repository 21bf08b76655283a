/*
 * Rows go out at once or gather in a string, as the timing asks, and the program's end writes what
 * is still owed.
 */
#include "machine/host/pc/transcript.h"

#include "machine/host/pc/render/text_snapshot.h"

namespace host {

void Transcript::RowsScrolledOff(const std::vector<ScreenRow>& rows)
{
    if (Timing == TranscriptTiming::None || rows.empty()) {
        return;
    }
    std::string lines;
    for (const ScreenRow& row : rows) {
        lines += RowLine(RowText(row), Trimmed);
    }
    if (Timing == TranscriptTiming::Held) {
        Held += lines;
        return;
    }
    std::fputs(lines.c_str(), Out);
    std::fflush(Out);
}

void Transcript::ProgramEnded(const TextScreen& last)
{
    if (Timing == TranscriptTiming::None) {
        return;
    }
    // Under Held timing this only appends to Held, so it must come before Held is written and
    // cleared.
    RowsScrolledOff(last.ScrolledOff);
    std::fputs((Held + UsedTextScreenText(last, Trimmed)).c_str(), Out);
    Held.clear();
}

}  // namespace host
