#pragma once
// The CPU's window onto video memory, A0000h-BFFFFh.
//
// Decoded by graphics controller 06h bits 2-3 (memory map: 0 A0000h 128 KiB,
// 1 A0000h 64 KiB, 2 B0000h 32 KiB, 3 B8000h 32 KiB), sequencer 02h (map mask,
// planes written), sequencer 04h (bit 2 clear: odd/even writes; bit 3: chain-4),
// graphics controller 04h (read map select) and 05h (bit 4: odd/even reads).
// Write mode 0 without set/reset, rotate or bit mask, which is all the video
// BIOS and the programs use. Addresses outside the window read FFh.
#include <algorithm>
#include <cstdint>

#include "machine/host/pc/vga/vga_state.h"

namespace host {

class VgaMemory {
public:
    explicit VgaMemory(VgaState& vga) : Vga(vga) { Decode(); }

    // Takes the registers that steer the window into account; called after each write to one.
    void Decode();

    uint8_t Read(uint32_t linear) const;
    void Write(uint32_t linear, uint8_t value);
    // Low byte at `linear`, high byte after it; one pass for a text cell.
    void WriteWord(uint32_t linear, uint16_t value);
    // `count` bytes from `linear` on, byte i being byteAt(i), as Write would
    // write them one after another, with the layout decided once. In chain-4,
    // only the write blocks whose bytes changed count as written.
    template <class ByteAt>
    void WriteRun(uint32_t linear, uint32_t count, ByteAt byteAt);
    // WriteRun of `count` bytes from `bytes`; in chain-4 with all four
    // planes written, a whole write block at a time.
    void WriteBytes(uint32_t linear, const uint8_t* bytes, uint32_t count);

    // The cell address of the text cell whose character `linear` writes in
    // the text modes' odd/even layout; -1 for none (an attribute's address,
    // one outside the window, another layout).
    int32_t CellAddressOf(uint32_t linear) const;

private:
    // A write block of chain-4 bytes into all planes from `offset`, a
    // multiple of the block's size; whether any differed from the one stored.
    bool StoreChain4Block(uint32_t offset, const uint8_t* bytes);
    void NoteRun(uint8_t planes, uint32_t first, uint32_t last);

    enum class Layout : uint8_t { Planar, OddEven, Chain4 };

    VgaState& Vga;
    uint32_t WindowBase = 0;
    uint32_t WindowSize = 0;
    Layout WriteLayout = Layout::Planar;
    Layout ReadLayout = Layout::Planar;
    uint8_t MapMask = 0;
    uint8_t ReadMap = 0;
};

template <class ByteAt>
void VgaMemory::WriteRun(uint32_t linear, uint32_t count, ByteAt byteAt)
{
    const uint32_t offset = linear - WindowBase;
    if (count == 0 || offset >= WindowSize || WindowSize - offset < count || offset + count > 0x10000) {
        for (uint32_t i = 0; i < count; ++i) {
            Write(linear + i, byteAt(i));
        }
        return;
    }
    switch (WriteLayout) {
    case Layout::Chain4:
        // A block of 64 addresses is one write block in each plane; a block
        // the run leaves as it was is not counted as written: mode 13h
        // programs copy whole screens that are mostly what was there.
        for (uint32_t i = 0; i < count;) {
            const uint32_t first = offset + i;
            const uint32_t end = std::min(count, i + VgaState::WriteBlockBytes - (first % VgaState::WriteBlockBytes));
            uint8_t difference = 0;  // of any byte stored from the one there
            const auto store = [&](uint32_t plane, uint32_t planeOffset, uint32_t from) {
                uint8_t& stored = Vga.Planes[plane][planeOffset];
                const uint8_t value = byteAt(from);
                difference |= stored ^ value;
                stored = value;
            };
            if ((MapMask & 0x0F) == 0x0F) {
                // Four addresses from a multiple of 4 are one offset in each plane.
                for (; i < end && ((offset + i) & 3) != 0; ++i) {
                    store((offset + i) & 3, (offset + i) & 0xFFFC, i);
                }
                for (; i + 4 <= end; i += 4) {
                    for (uint32_t plane = 0; plane < 4; ++plane) {
                        store(plane, offset + i, i + plane);
                    }
                }
            }
            for (; i < end; ++i) {
                const uint32_t at = offset + i;
                if ((MapMask & (1u << (at & 3))) != 0) {
                    store(at & 3, at & 0xFFFC, i);
                }
            }
            if (difference != 0) {
                NoteRun(MapMask, first & 0xFFFC, (offset + end - 1) & 0xFFFC);
            }
        }
        return;
    case Layout::OddEven:
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = offset + i;
            const uint8_t planes = MapMask & ((at & 1) != 0 ? 0x0A : 0x05);
            for (int plane = 0; plane < 4; ++plane) {
                if ((planes & (1u << plane)) != 0) {
                    Vga.Planes[plane][at & 0xFFFE] = byteAt(i);
                }
            }
        }
        NoteRun(MapMask, offset & 0xFFFE, (offset + count - 1) & 0xFFFE);
        return;
    case Layout::Planar:
        for (uint32_t i = 0; i < count; ++i) {
            for (int plane = 0; plane < 4; ++plane) {
                if ((MapMask & (1u << plane)) != 0) {
                    Vga.Planes[plane][offset + i] = byteAt(i);
                }
            }
        }
        NoteRun(MapMask, offset, offset + count - 1);
        return;
    }
}

}  // namespace host
