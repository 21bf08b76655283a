/*
 * Turns CPU addresses into a plane and an offset and moves bytes there. Decode caches the window,
 * layouts and masks from the registers, and the other methods work from that cache alone, so it
 * has to run again after such a register changes. Stores also raise the write counters in
 * VgaState, through NoteWrite or NoteRun. WriteBytes handles whole aligned chain-4 blocks itself
 * and leaves the rest to WriteRun.
 */
#include "machine/host/pc/vga/vga_memory.h"

#include <cstring>

namespace host {
namespace {

struct Window {
    uint32_t Base;
    uint32_t Size;
};

constexpr Window MemoryMaps[4] = {{0xA0000, 0x20000}, {0xA0000, 0x10000}, {0xB0000, 0x8000}, {0xB8000, 0x8000}};

// 64 / 4 = 16 quads, each giving one byte to each plane.
constexpr uint32_t Chain4Quads = VgaState::WriteBlockBytes / 4;

// Byte `Plane` of each of a write block's quads into plane `Plane` at the
// quad's offset, the other three bytes there left as they are; the bits that
// differed from those stored. The host is little-endian, as the PC is: byte
// i of a quad is bits 8i to 8i+7. A constant plane and whole words let the
// compiler use vector operations.
template <int Plane>
uint32_t StoreQuadBytes(const uint32_t (&source)[Chain4Quads], uint8_t* target)
{
    uint32_t stored[Chain4Quads];
    std::memcpy(stored, target, sizeof stored);
    uint32_t difference = 0;
    for (uint32_t quad = 0; quad < Chain4Quads; ++quad) {
        const uint32_t value = source[quad] >> (8 * Plane) & 0xFF;
        difference |= (stored[quad] ^ value) & 0xFF;
        stored[quad] = (stored[quad] & ~0xFFu) | value;
    }
    std::memcpy(target, stored, sizeof stored);
    return difference;
}

}  // namespace

void VgaMemory::Decode()
{
    const Window& window = MemoryMaps[(Vga.Graphics[GraphicsRegister::Miscellaneous] >> 2) & 3];
    WindowBase = window.Base;
    WindowSize = window.Size;
    uint8_t memoryMode = Vga.Sequencer[SequencerRegister::MemoryMode];
    bool chain4 = (memoryMode & 0x08) != 0;
    // Chain-4 takes precedence over odd/even. Otherwise writes follow the sequencer and reads the
    // graphics controller, so the two layouts can differ.
    WriteLayout = chain4 ? Layout::Chain4 : ((memoryMode & 0x04) == 0 ? Layout::OddEven : Layout::Planar);
    ReadLayout = chain4 ? Layout::Chain4
                        : ((Vga.Graphics[GraphicsRegister::Mode] & 0x10) != 0 ? Layout::OddEven : Layout::Planar);
    MapMask = Vga.Sequencer[SequencerRegister::MapMask] & 0x0F;
    ReadMap = Vga.Graphics[GraphicsRegister::ReadMapSelect] & 0x03;
}

int32_t VgaMemory::CellAddressOf(uint32_t linear) const
{
    // An address below the base wraps to a huge unsigned offset, so one comparison with the size
    // rejects both sides.
    const uint32_t offset = linear - WindowBase;
    if (offset >= WindowSize || WriteLayout != Layout::OddEven || (offset & 1) != 0) {
        return -1;
    }
    // B8002h in the B8000h window is offset 2, cell 1. The mask folds the upper half of the 128
    // KiB window onto the lower.
    return static_cast<int32_t>((offset & 0xFFFF) / 2);
}

uint8_t VgaMemory::Read(uint32_t linear) const
{
    uint32_t offset = linear - WindowBase;
    if (offset >= WindowSize) {
        return 0xFF;
    }
    switch (ReadLayout) {
    case Layout::Chain4:
        return Vga.Planes[offset & 3][offset & 0xFFFC];
    case Layout::OddEven:
        // Bit 1 of the read map picks the pair of planes, the address's low bit the plane in it:
        // read map 2 and an odd address give plane 3.
        return Vga.Planes[(ReadMap & 2) | (offset & 1)][offset & 0xFFFE];
    case Layout::Planar:
        break;
    }
    return Vga.Planes[ReadMap][offset & 0xFFFF];
}

void VgaMemory::Write(uint32_t linear, uint8_t value)
{
    uint32_t offset = linear - WindowBase;
    if (offset >= WindowSize) {
        return;
    }
    uint8_t planes = MapMask;
    switch (WriteLayout) {
    case Layout::Chain4:
        // The address selects one plane, which the map mask can still suppress: offset 6 is plane
        // 2 at offset 4.
        planes &= static_cast<uint8_t>(1u << (offset & 3));
        offset &= 0xFFFC;
        break;
    case Layout::OddEven:
        planes &= (offset & 1) != 0 ? 0x0A : 0x05;
        offset &= 0xFFFE;
        break;
    case Layout::Planar:
        offset &= 0xFFFF;
        break;
    }
    for (int plane = 0; plane < 4; ++plane) {
        if ((planes & (1u << plane)) != 0) {
            Vga.Planes[plane][offset] = value;
            Vga.NoteWrite(plane, offset);
        }
    }
}

void VgaMemory::WriteWord(uint32_t linear, uint16_t value)
{
    uint32_t offset = linear - WindowBase;
    auto low = static_cast<uint8_t>(value);
    auto high = static_cast<uint8_t>(value >> 8);
    // Both bytes of such a word share one plane offset. An odd address, or a word not wholly in
    // the window, goes through Write byte by byte.
    if (WriteLayout == Layout::OddEven && (offset & 1) == 0 && offset + 1 < WindowSize) {
        offset &= 0xFFFE;
        for (int plane = 0; plane < 4; ++plane) {
            if ((MapMask & (1u << plane)) != 0) {
                Vga.Planes[plane][offset] = (plane & 1) != 0 ? high : low;  // even planes the even byte
                Vga.NoteWrite(plane, offset);
            }
        }
        return;
    }
    Write(linear, low);
    Write(linear + 1, high);
}

void VgaMemory::WriteBytes(uint32_t linear, const uint8_t* bytes, uint32_t count)
{
    constexpr uint32_t block = VgaState::WriteBlockBytes;
    const uint32_t offset = linear - WindowBase;
    // Subtracting the offset from the size avoids overflow with a large count. Runs past 64 KiB
    // are left to WriteRun, since plane offsets wrap there.
    const bool inWindow = offset < WindowSize && WindowSize - offset >= count && offset + count <= 0x10000;
    uint32_t done = 0;
    if (inWindow && WriteLayout == Layout::Chain4 && MapMask == 0x0F) {
        // Bytes up to the next multiple of 64: at offset 70 that is 64 - 6 = 58, and at an aligned
        // offset the outer remainder makes it 0.
        const uint32_t lead = std::min(count, (block - offset % block) % block);
        WriteRun(linear, lead, [bytes](uint32_t i) { return bytes[i]; });
        for (done = lead; count - done >= block; done += block) {
            if (StoreChain4Block(offset + done, bytes + done)) {
                // The last argument is the last quad's offset: a block at 128 is noted from 128 to
                // 188, which stays within one write block.
                NoteRun(0x0F, offset + done, offset + done + block - 4);
            }
        }
    }
    // The tail after the blocks, or the whole run when done is still 0.
    WriteRun(linear + done, count - done, [bytes, done](uint32_t i) { return bytes[done + i]; });
}

bool VgaMemory::StoreChain4Block(uint32_t offset, const uint8_t* bytes)
{
    uint32_t source[Chain4Quads];
    std::memcpy(source, bytes, sizeof source);
    // The operator is | and not ||, because each call also stores its plane and short-circuiting
    // would leave later planes unwritten.
    return (StoreQuadBytes<0>(source, Vga.Planes[0].data() + offset) |
            StoreQuadBytes<1>(source, Vga.Planes[1].data() + offset) |
            StoreQuadBytes<2>(source, Vga.Planes[2].data() + offset) |
            StoreQuadBytes<3>(source, Vga.Planes[3].data() + offset)) != 0;
}

void VgaMemory::NoteRun(uint8_t planes, uint32_t first, uint32_t last)
{
    for (int plane = 0; plane < 4; ++plane) {
        if ((planes & (1u << plane)) != 0) {
            Vga.NoteWrites(plane, first, last - first + 1);
        }
    }
}

}  // namespace host
