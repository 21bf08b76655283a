#pragma once
// The few calls between the emulated PC and the page that holds it (the
// page's script gives the module its display, key queue and settings).
#include <cstdint>
#include <optional>
#include <string>

namespace host {

// Rows [firstRow, firstRow + rows) of a width x height RGBA picture changed:
// the page scales them onto its canvas with sharp dots. The picture stays
// where it is: the page takes it at the browser's next animation frame, at
// once when a frame is held or the program ends.
void PageShowDots(const uint32_t* rgba, int width, int height, int firstRow, int rows);

// The page's oldest key event, none when its queue is empty.
struct PageKey {
    bool Down;
    bool Ctrl;
    bool Alt;
    std::string Code;
    std::string Key;
};
std::optional<PageKey> PageTakeKey();

// A setting the page was opened with (a parameter of its address).
std::optional<std::string> PageSetting(const char* name);

// Frame `number` is shown; `held`: the machine stops there.
void PageFrameShown(uint64_t number, bool held);

// The program has ended; its final text screen, empty in a graphics mode.
void PageProgramEnded(const std::string& screenText);

// Milliseconds of the page's monotonic clock.
double PageNowMilliseconds();
// Gives the browser the thread for `milliseconds`: the page draws, takes
// keys and stays responsive meanwhile.
void PageYield(int milliseconds);

}  // namespace host
