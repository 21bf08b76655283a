/*
 * Splits the DOS command tail into parameters and acts on each in turn, with a position passed by
 * reference carrying the scan from call to call.
 */
#include "bnoxp/command_line.h"

#include "bnoxp/settings.h"
#include "machine/console.h"

namespace {

constexpr const char* HelpText[7] = {
    "                       B-NoxP Help Utility",
    "",
    "           Parameters: -d    <-----> move to archive",
    "                       -arj  <-----> use ARJ",
    "                        ?    <-----> this HELP screen!",
    "",
    "           Usage -----> B-NoxP <Parametres>",
};

bool IsSeparator(char c)
{
    // The cast keeps codes 128 to 255 from counting as separators where char is signed.
    return static_cast<uint8_t>(c) <= 32;
}

}  // namespace

bool NextParameter(const CommandTail& tail, uint8_t& position, CommandTail& parameter)
{
    // For " -d -arj" the first call gives "-d" and leaves position at 3, the second gives "-arj"
    // and leaves 8, and the third returns false.
    while (position < tail.Length && IsSeparator(tail.Text[position])) {
        ++position;
    }
    parameter.Clear();
    while (position < tail.Length && !IsSeparator(tail.Text[position])) {
        parameter.Append(tail.Text[position++]);
    }
    return parameter.Length > 0;
}

void ShowHelp()
{
    for (const char* line : HelpText) {
        WriteLine(line);
    }
}

void ReadParameters(const CommandTail& tail)
{
    uint8_t position = 0;
    CommandTail parameter;
    while (NextParameter(tail, position, parameter)) {
        if (parameter.Equals("-d")) {
            MoveToArchive = 1;
        }
        if (parameter.Equals("-arj")) {
            UseArj();
        }
        if (parameter.Equals("?")) {
            ShowHelp();
            Exit(1);
        }
        WriteLine(parameter);
    }
}
