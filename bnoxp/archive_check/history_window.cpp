/*
 * Borrows a 32 KiB block from DOS and uses it as a ring addressed by source offsets; a copy or
 * comparison that crosses the ring's end is done in two parts. The caller borrows once, hands the
 * window by value to the other calls and returns it afterwards. Segment 0 means no window and must
 * be ruled out before keeping or comparing bytes, as neither operation tests for it.
 */
#include "bnoxp/archive_check/history_window.h"

#include "machine/dos.h"
#include "machine/pc.h"

namespace {

constexpr uint16_t WindowParagraphs = WindowBytes / 16;

uint16_t RingOffset(uint32_t offset)
{
    // The mask equals the remainder because WindowBytes is a power of two: offset 0x12345 lands at
    // 0x2345.
    return static_cast<uint16_t>(offset & (WindowBytes - 1));
}

// How many of `count` bytes from `at` fit before the ring's end.
uint16_t BeforeRingEnd(uint16_t at, uint16_t count)
{
    uint16_t room = static_cast<uint16_t>(WindowBytes - at);
    return count < room ? count : room;
}

}  // namespace

HistoryWindow BorrowWindow()
{
    uint16_t segment = 0;
    if (DosAllocate(WindowParagraphs, segment) != DosError::None) {
        segment = 0;
    }
    return HistoryWindow{segment};
}

void ReturnWindow(HistoryWindow window)
{
    if (window.Segment != 0) {
        DosFree(window.Segment);
    }
}

// One far access a part: on the host each is a call into the emulated memory.
void KeepInWindow(HistoryWindow window, uint32_t offset, const uint8_t* bytes, uint16_t count)
{
    uint16_t at = RingOffset(offset);
    // With `at` 0x7FF0 and `count` 0x20, 0x10 bytes go here and 0x10 to offset 0.
    uint16_t first = BeforeRingEnd(at, count);
    CopyToFar(FarPointer{window.Segment, at}, bytes, first);
    if (first < count) {
        CopyToFar(FarPointer{window.Segment, 0}, bytes + first, static_cast<uint16_t>(count - first));
    }
}

bool WindowHolds(HistoryWindow window, uint32_t offset, const uint8_t* bytes, uint16_t count)
{
    uint16_t at = RingOffset(offset);
    uint16_t first = BeforeRingEnd(at, count);
    return FarBytesEqual(FarPointer{window.Segment, at}, bytes, first) &&
           (first == count ||
            FarBytesEqual(FarPointer{window.Segment, 0}, bytes + first, static_cast<uint16_t>(count - first)));
}
