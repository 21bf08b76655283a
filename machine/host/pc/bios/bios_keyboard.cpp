/*
 * Turns host key events into the last port byte and a ring of key words, with Ctrl-Break also
 * setting one of two notes.
 */
#include "machine/host/pc/bios/bios_keyboard.h"

namespace host {
namespace {
// Ctrl-Break's codes on a 101-key keyboard: E0 46 E0 C6; port 60h ends on C6h.
constexpr uint8_t BreakReleaseCode = 0xC6;
}  // namespace

void BiosKeyboard::Receive(const HostKey& key, bool breakReachesProgram)
{
    if (key.What == HostKey::Kind::CtrlBreak) {
        LastPortCode = BreakReleaseCode;
        Put(0x0000);
        (breakReachesProgram ? ProgramBreak : SystemBreak) = true;
        return;
    }
    // A zero code leaves the port's last byte standing.
    if (key.PortCode != 0) {
        LastPortCode = key.PortCode;
    }
    if (key.BiosKey != 0) {
        Put(key.BiosKey);
    }
}

void BiosKeyboard::Put(uint16_t key)
{
    if (Count == Buffer.size()) {
        return;
    }
    // With Head 14 and Count 3 the key goes to slot 1.
    Buffer[(Head + Count) % Buffer.size()] = key;
    ++Count;
}

// Needs HasKey() to be true, since Count is lowered unchecked.
uint16_t BiosKeyboard::TakeKey()
{
    uint16_t key = Buffer[Head];
    Head = static_cast<uint8_t>((Head + 1) % Buffer.size());
    --Count;
    return key;
}

}  // namespace host
