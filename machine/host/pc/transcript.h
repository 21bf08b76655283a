#pragma once
// What a run leaves on standard output of its text screens where no terminal
// display keeps them: each row that scrolled off the top of the screen, in
// order, then the final screen's rows down to the last one in use, so that a
// command-line run leaves its whole transcript (B-NOXP's banner and every
// file it packed, not its last screen alone).
#include <cstdio>
#include <string>
#include <vector>

#include "machine/host/pc/render/text_screen.h"

namespace host {

enum class TranscriptTiming {
    None,      // nothing written: the terminal display keeps the rows itself
    Streamed,  // each row as it scrolls off: a file or a pipe follows the run
    Held,      // all at the end: a window's run, whose terminal waits for it
};

class Transcript {
public:
    // `trimmed`: rows without their trailing blanks, for a terminal, where 80
    // cells would wrap in a narrower one; else 80 cells, as scripts read them.
    Transcript(TranscriptTiming timing, std::FILE* out, bool trimmed) : Timing(timing), Out(out), Trimmed(trimmed) {}

    void RowsScrolledOff(const std::vector<ScreenRow>& rows);
    // The rows that scrolled off with the last frame, those held, then the
    // final screen's rows in use (none in a graphics mode).
    void ProgramEnded(const TextScreen& last);

private:
    TranscriptTiming Timing;
    std::FILE* Out;
    bool Trimmed;
    std::string Held;
};

}  // namespace host
