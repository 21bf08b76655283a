#include "machine/host/pc/vga/vga_memory.h"

namespace host {
namespace {

struct Window {
    uint32_t Base;
    uint32_t Size;
};

constexpr Window MemoryMaps[4] = {{0xA0000, 0x20000}, {0xA0000, 0x10000}, {0xB0000, 0x8000}, {0xB8000, 0x8000}};

}  // namespace

void VgaMemory::Decode()
{
    const Window& window = MemoryMaps[(Vga.Graphics[GraphicsRegister::Miscellaneous] >> 2) & 3];
    WindowBase = window.Base;
    WindowSize = window.Size;
    uint8_t memoryMode = Vga.Sequencer[SequencerRegister::MemoryMode];
    bool chain4 = (memoryMode & 0x08) != 0;
    WriteLayout = chain4 ? Layout::Chain4 : ((memoryMode & 0x04) == 0 ? Layout::OddEven : Layout::Planar);
    ReadLayout = chain4 ? Layout::Chain4
                        : ((Vga.Graphics[GraphicsRegister::Mode] & 0x10) != 0 ? Layout::OddEven : Layout::Planar);
    MapMask = Vga.Sequencer[SequencerRegister::MapMask] & 0x0F;
    ReadMap = Vga.Graphics[GraphicsRegister::ReadMapSelect] & 0x03;
}

int32_t VgaMemory::CellAddressOf(uint32_t linear) const
{
    const uint32_t offset = linear - WindowBase;
    if (offset >= WindowSize || WriteLayout != Layout::OddEven || (offset & 1) != 0) {
        return -1;
    }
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

void VgaMemory::NoteRun(uint8_t planes, uint32_t first, uint32_t last)
{
    for (int plane = 0; plane < 4; ++plane) {
        if ((planes & (1u << plane)) != 0) {
            Vga.NoteWrites(plane, first, last - first + 1);
        }
    }
}

}  // namespace host
