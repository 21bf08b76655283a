#pragma once
// SDL keyboard events as PC keys. Every press and release sends its scan code
// to port 60h. Keys with a meaning of their own (Enter, Esc, Backspace, Tab,
// arrows, F-keys, the editing keys, Ctrl and Alt with a letter) go into the
// BIOS buffer at once; a key that types a character waits for SDL's text
// event, so the character follows the host's keyboard layout. Ctrl+Pause and
// Ctrl+F12 (for keyboards without Pause) are Ctrl-Break; Alt+Enter, Alt+Pause
// and Ctrl+F5 are the window's own.
#include <SDL_events.h>
#include <cstdint>
#include <vector>

#include "machine/host/pc/keys/host_key.h"

namespace host {

class WindowKeyboard {
public:
    enum class Action { None, ToggleFullScreen, TogglePause, Screenshot };

    Action KeyDown(const SDL_Keysym& key, std::vector<HostKey>& keys);
    void KeyUp(const SDL_Keysym& key, std::vector<HostKey>& keys);
    // UTF-8 text typed by the last key press.
    void TextInput(const char* utf8, std::vector<HostKey>& keys);

private:
    uint8_t TypingScanCode = 0;  // the key whose character the next text event brings
};

// The scan code set 1 make code of an SDL key position, 0 for none.
uint8_t ScanCodeOfSdl(SDL_Scancode position);

}  // namespace host
