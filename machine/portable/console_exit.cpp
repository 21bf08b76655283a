// Exit, and the Ctrl-Break rule that ends the program with it. The checked
// text writes and the key read build on this file; it builds on the screen only.
#include "machine/console.h"
#include "machine/portable/console_state.h"
#include "machine/dos.h"
#include "machine/keyboard.h"

void Exit(uint8_t code)
{
    DosExit(code);
}

void CheckCtrlBreak()
{
    if (!TakeCtrlBreak()) {
        return;
    }
    BiosFlushKeyboard();
    WriteToScreen("^C\r\n", 4);
    Exit(255);
}
