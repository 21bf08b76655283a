#include "tests/dosbox/stops/stop_points.h"

#include "machine/dos.h"

bool StopPointChosen(const char* name)
{
    ShortString<127> tail = DosCommandTail();
    uint8_t start = 0;
    while (start < tail.Length && tail.Text[start] == ' ') {
        ++start;
    }
    ShortString<127> word;
    word.Clear();
    for (uint8_t i = start; i < tail.Length && tail.Text[i] != ' '; ++i) {
        word.Append(tail.Text[i]);
    }
    return word.Equals(name);
}
