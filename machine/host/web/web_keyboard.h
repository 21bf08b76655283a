#pragma once
// A page's keyboard events as PC keys, the way the window takes SDL's: every
// press and release sends its scan code to port 60h; Enter, Esc, Backspace,
// Tab, the arrows, the editing keys and F-keys go into the BIOS buffer as
// their own codes, Ctrl and Alt with a letter as the BIOS makes them, and any
// other press with the character the page's keyboard layout typed (the
// event's `key`). Ctrl+Pause and Ctrl+F12 are Ctrl-Break.
#include <string_view>
#include <vector>

#include "machine/host/pc/keys/host_key.h"

namespace host {

struct PageKeyEvent {
    bool Down = true;
    std::string_view Code;  // the key's position, as the DOM names it: "KeyA", "ArrowUp"
    std::string_view Key;   // what it types or names: "a", "A", "Enter"
    bool Ctrl = false;
    bool Alt = false;
};

// The scan code set 1 make code of a DOM key position, 0 for none.
uint8_t ScanCodeOfPagePosition(std::string_view code);

void TakePageKey(const PageKeyEvent& event, std::vector<HostKey>& keys);

}  // namespace host
