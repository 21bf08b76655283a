/*
 * Assembles the error line in a fixed-size string, writes it through DOS and ends the program with
 * the same code.
 */
#include "intro/runtime_error.h"

#include "machine/console.h"
#include "machine/dos.h"
#include "machine/short_string.h"

namespace {

// Leading zeros are kept: 203 gives "203" and 7 gives "007". A uint8_t never needs a fourth digit.
void AppendThreeDigits(ShortString<80>& line, uint8_t code)
{
    line.Append(static_cast<char>('0' + code / 100));
    line.Append(static_cast<char>('0' + code / 10 % 10));
    line.Append(static_cast<char>('0' + code % 10));
}

}  // namespace

void RuntimeError(uint8_t code, const char* place)
{
    ShortString<80> line;
    line.Assign("Runtime error ");
    AppendThreeDigits(line, code);
    line.Append(" at ");
    line.Append(place);
    line.Append(".\r\n");
    DosWriteStandardOutput(line.Text, line.Length);
    Exit(code);
}
