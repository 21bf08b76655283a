// COMMIT.COM NAME: writes a few bytes to a new file NAME, opens it again for
// reading and asks DOS to commit it through that handle, as B-NOXP commits
// an archive; COMMIT.COM alone asks for a handle that is not open. The exit
// code is DOS's answer: 0 committed, 1 no such service, 6 no such handle.
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/program.h"
#include "tests/dosbox/support/dos_files.h"

namespace {

constexpr uint16_t HandleNotOpen = 99;

uint8_t CommitWrittenFile(const char* name)
{
    uint16_t written = 0;
    if (!CreateDosFile(name, written) || !WriteDosFile(written, "committed\r\n", 11)) {
        return 0xFF;
    }
    CloseDosFile(written);
    uint16_t handle = 0;
    if (DosOpenForReading(name, handle) != DosError::None) {
        return 0xFE;
    }
    uint8_t error = DosCommitFile(handle);
    DosClose(handle);
    return error;
}

}  // namespace

void ProgramMain()
{
    ShortString<LongestCommandTail> tail = DosCommandTail();
    tail.Erase(0, 1);  // the blank after the program name
    Exit(tail.Length == 0 ? DosCommitFile(HandleNotOpen) : CommitWrittenFile(tail.CString()));
}
