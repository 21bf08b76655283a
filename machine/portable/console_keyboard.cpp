// Keys, the delay and the keyboard port.
#include "machine/console.h"
#include "machine/portable/console_state.h"
#include "machine/pc.h"
#include "machine/keyboard.h"

bool KeyAvailable()
{
    return Console.PendingScanCode != 0 || BiosKeyAvailable();
}

// A key without a character takes two calls: F1, read as 3B00h, gives 0 first and 3Bh next.
uint8_t ReadKey()
{
    uint8_t character;
    if (Console.PendingScanCode != 0) {
        character = Console.PendingScanCode;
        Console.PendingScanCode = 0;
    } else {
        uint16_t key = BiosReadKey();
        character = static_cast<uint8_t>(key & 0xFF);
        if (character == 0) {
            Console.PendingScanCode = static_cast<uint8_t>(key >> 8);
        }
    }
    // Checked after the wait, so a Ctrl-Break that arrived during it ends the program before the
    // caller gets a key.
    CheckCtrlBreak();
    return character;
}

void Delay(uint16_t milliseconds)
{
    WaitMilliseconds(milliseconds);
}

uint8_t ReadKeyboardPort()
{
    return In8(KeyboardDataPort);
}
