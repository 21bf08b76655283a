#pragma once
// The keyboard controller's data port and the BIOS keyboard buffer.
//   60h R  the last byte from the keyboard: the make code of a press, the make
//          code | 80h of a release (scan code set 1); reading consumes nothing
// The buffer holds 16 words, scan code << 8 | character (character 0 for
// extended keys); a key that finds it full is lost, as on a PC. Ctrl-Break
// puts 0000h into it and leaves a note for whoever's INT 1Bh handler is in
// force: the program's or the system's.
#include <array>
#include <cstdint>

#include "machine/host/pc/keys/host_key.h"

namespace host {

class BiosKeyboard {
public:
    // `breakReachesProgram`: the program's own INT 1Bh handler is in force.
    void Receive(const HostKey& key, bool breakReachesProgram);

    uint8_t DataPort() const { return LastPortCode; }
    bool HasKey() const { return Count != 0; }
    uint16_t PeekKey() const { return Buffer[Head]; }
    uint16_t TakeKey();
    void Flush() { Count = 0; }

    bool TakeProgramBreak() { return Take(ProgramBreak); }
    bool TakeSystemBreak() { return Take(SystemBreak); }
    // The program's INT 1Bh handler has come into force: a break the
    // system still holds is the program's now.
    void PassSystemBreakToProgram() { ProgramBreak = Take(SystemBreak) || ProgramBreak; }

private:
    static bool Take(bool& note)
    {
        bool was = note;
        note = false;
        return was;
    }
    void Put(uint16_t key);

    std::array<uint16_t, 16> Buffer{};
    uint8_t Head = 0;
    uint8_t Count = 0;
    uint8_t LastPortCode = 0;
    bool ProgramBreak = false;
    bool SystemBreak = false;
};

}  // namespace host
