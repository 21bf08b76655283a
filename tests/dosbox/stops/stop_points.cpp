/*
 * Checks whether the command tail's first word, after any leading spaces, is the given stop point;
 * an empty tail gives an empty word.
 */
#include "tests/dosbox/stops/stop_points.h"

#include "machine/dos.h"

bool StopPointChosen(const char* name)
{
    ShortString<LongestCommandTail> tail = DosCommandTail();
    uint8_t start = 0;
    while (start < tail.Length && tail.Text[start] == ' ') {
        ++start;
    }
    ShortString<LongestCommandTail> word;
    word.Clear();
    for (uint8_t i = start; i < tail.Length && tail.Text[i] != ' '; ++i) {
        word.Append(tail.Text[i]);
    }
    return word.Equals(name);
}
