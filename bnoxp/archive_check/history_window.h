#pragma once
// The last 32 KiB of the source in a block of conventional memory borrowed
// from DOS while an entry is checked, so that back-references are compared
// with it rather than read again from the file. When the check runs, the
// archiver has ended and its memory is free again; the block goes back before
// the next command, and without it the check reads the file as before.
#include <cstdint>

// Deflate reaches back 32 KiB, ARJ's methods 26 KiB or less.
inline constexpr uint16_t WindowBytes = 0x8000;

// A ring: the source's byte at offset N lies at N mod WindowBytes.
struct HistoryWindow {
    uint16_t Segment;  // 0: DOS had no block to lend
};

HistoryWindow BorrowWindow();
void ReturnWindow(HistoryWindow window);

// `count` (<= WindowBytes) bytes from the source's offset `offset` on: into
// the ring, or compared with what it holds there.
void KeepInWindow(HistoryWindow window, uint32_t offset, const uint8_t* bytes, uint16_t count);
bool WindowHolds(HistoryWindow window, uint32_t offset, const uint8_t* bytes, uint16_t count);
