// Text output at the cursor, each write followed by the Ctrl-Break check.
#include "machine/console.h"
#include "machine/portable/console_state.h"

namespace {

uint16_t LengthOf(const char* text)
{
    uint16_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

}  // namespace

void WriteText(const char* text, uint16_t length)
{
    WriteToScreen(text, length);
    CheckCtrlBreak();
}

void WriteText(const char* text)
{
    WriteText(text, LengthOf(text));
}

void WriteLine(const char* text, uint16_t length)
{
    WriteToScreen(text, length);
    WriteLineEnd();
}

void WriteLine(const char* text)
{
    WriteLine(text, LengthOf(text));
}

void WriteLineEnd()
{
    WriteText("\r\n", 2);
}
