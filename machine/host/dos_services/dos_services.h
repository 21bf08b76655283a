#pragma once
// Host-side pieces of the DOS services, open to tests: how host names become
// DOS directory entries, how the command tail is formed, and how a child's
// terminal output is turned back into code page 437.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The DOS error code (machine/dos.h) for a host errno value.
uint8_t DosErrorOfErrno(int error);

// The arguments joined with blanks and cut at LongestCommandTail characters, as DOS keeps
// the tail at PSP:80h.
std::string CommandTailOf(const std::vector<std::string>& arguments);

// A name that a DOS directory could hold: one to eight characters, then
// optionally a dot and one to three more, none of them blanks, controls,
// wildcards, separators or bytes above 7Eh.
bool FitsDosName(std::string_view name);

// How a host directory entry appears to find first/next.
enum class DosVisibility : uint8_t {
    Listed,
    ListedHidden,  // a leading dot: returned only when the search asks for hidden files
    NotListed,
};
// Regular files only: `isRegularFile` comes from lstat, so links are never
// regular.
DosVisibility VisibilityOf(std::string_view name, bool isRegularFile);

// What find first/next left out of the run's listings, as one line for the
// end of the run, the first three names quoted ("2 names DOS cannot hold were
// not listed (\"a b.txt\", \"c-d.txt\")"); empty when nothing was. Files
// of 4 GiB or more are left out too: a DOS directory entry holds a 32-bit size.
std::string LeftOutOfListings();

// Exec notes each start it could not make, and why ("no such file", "a
// folder", "not executable", or the system's words): the end of the run
// gives one line a program, naming COMSPEC where the path was its value
// ("COMSPEC \"/bin/nothing\" could not be started (no such file), so 4
// commands did not run"; "COMSPEC is not set, so ...").
void NoteProgramNotStarted(const std::string& path, const std::string& why);
std::vector<std::string> ProgramsNotStarted();

// DOS wildcard matching ("*" and "?") of an 8.3 pattern against a name,
// letter case ignored, as the 11-character FCB forms of both compare.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

// The words of a command tail, split at blanks and control characters: the
// child's arguments.
std::vector<std::string> TailWords(std::string_view tail);

// Takes what a child writes to its terminal, a few bytes at a time, and keeps
// what the text console can show: ASCII, UTF-8 turned into code page 437 ('?'
// where no glyph exists), the controls 7, 8, 9, 10 and 13; ANSI escape
// sequences and other controls are dropped.
class ChildOutputFilter {
public:
    void Feed(std::string_view bytes, std::string& shown);

private:
    void FeedByte(uint8_t byte, std::string& shown);
    void FeedUtf8(uint8_t byte, std::string& shown);
    void FeedEscape(uint8_t byte);

    enum class State : uint8_t { Text, Escape, EscapeIntermediate, ControlSequence, OperatingSystemCommand, OscEscape };
    State state_ = State::Text;
    char32_t codePoint_ = 0;
    uint8_t continuationsLeft_ = 0;
};

}  // namespace host
