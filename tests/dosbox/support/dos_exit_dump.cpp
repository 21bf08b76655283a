// DOS test builds: every exit first writes the VGA state to EXIT.VGA in the
// current folder (ld --wrap=_Z7DosExith), the DOS side of the host's exit
// snapshot. Every register the font access touches is put back before the
// program's exit.
#include "machine/pc.h"
#include "tests/dosbox/support/dos_files.h"
#include "machine/vga.h"
#include "tests/dosbox/support/vga_dump.h"

// The program's own DosExit(uint8_t) under the name that ld --wrap gives it. The name carries the
// mangled signature, so a changed parameter type needs new names here and in the linker option.
extern "C" [[noreturn]] void __real__Z7DosExith(uint8_t code);

namespace {

constexpr uint16_t VideoRomSegment = 0xC000;

// Goes into the file as one block, so the field order is the file format that the reader walks.
// Bytes alone leave no padding: 5 + 9 + 25 + 21 + 2 + 768 = 830, which is RegisterBytes +
// DacBytes.
struct VgaRegisters {
    uint8_t Sequencer[VgaDump::SequencerCount];
    uint8_t Graphics[VgaDump::GraphicsCount];
    uint8_t Crtc[VgaDump::CrtcCount];
    uint8_t Attribute[VgaDump::AttributeCount];
    uint8_t MiscOutput;
    uint8_t DacMask;
    uint8_t Dac[VgaDump::DacBytes];
};
VgaRegisters Saved;

uint8_t ReadIndexed(uint16_t indexPort, uint8_t index)
{
    Out8(indexPort, index);
    return In8(static_cast<uint16_t>(indexPort + 1));
}

void WriteIndexed(uint16_t indexPort, uint8_t index, uint8_t value)
{
    Out8(indexPort, index);
    Out8(static_cast<uint16_t>(indexPort + 1), value);
}

// `saved` is indexed by register number, so it must be the array that was read through the same
// port.
void RestoreIndexed(uint16_t indexPort, const uint8_t* saved, uint8_t index)
{
    WriteIndexed(indexPort, index, saved[index]);
}

void ReadRegisters()
{
    for (uint8_t i = 0; i < VgaDump::SequencerCount; ++i) {
        Saved.Sequencer[i] = ReadIndexed(VgaPort::SequencerIndex, i);
    }
    for (uint8_t i = 0; i < VgaDump::GraphicsCount; ++i) {
        Saved.Graphics[i] = ReadIndexed(VgaPort::GraphicsIndex, i);
    }
    for (uint8_t i = 0; i < VgaDump::CrtcCount; ++i) {
        Saved.Crtc[i] = ReadIndexed(VgaPort::CrtcIndex, i);
    }
    for (uint8_t i = 0; i < VgaDump::AttributeCount; ++i) {
        In8(VgaPort::InputStatus1);                                          // the flip-flop to the index state
        Out8(VgaPort::AttributeController, static_cast<uint8_t>(i | 0x20));  // 20h: display stays on
        Saved.Attribute[i] = In8(VgaPort::AttributeRead);
    }
    // The last index write left the flip-flop waiting for data; this read returns it to the index
    // state.
    In8(VgaPort::InputStatus1);
    Saved.MiscOutput = In8(VgaPort::MiscOutputRead);
    Saved.DacMask = In8(VgaPort::DacMask);
    // One index write is enough: the DAC steps on by itself after each colour's three reads, 768
    // reads in all.
    Out8(VgaPort::DacReadIndex, 0);
    for (uint8_t& component : Saved.Dac) {
        component = In8(VgaPort::DacData);
    }
}

void WriteFar(uint16_t handle, uint16_t segment, uint32_t bytes)
{
    constexpr uint16_t Chunk = 0x4000;
    // DOS takes a 16-bit count, which cannot hold 65536, so a 64 KiB window goes out in pieces at
    // 0000h, 4000h, 8000h and C000h. The 32-bit offset lets the loop end at 10000h instead of
    // wrapping, and `bytes` must be a multiple of the chunk.
    for (uint32_t offset = 0; offset < bytes; offset += Chunk) {
        WriteDosFile(handle, FarPointer{segment, static_cast<uint16_t>(offset)}, Chunk);
    }
}

// Plane 2 at A000h: sequencer 2 = 04h, 4 = 07h; graphics 4 = 02h, 5 = 00h, 6 = 00h.
void WriteFontPlane(uint16_t handle)
{
    WriteIndexed(VgaPort::SequencerIndex, SequencerRegister::MapMask, 0x04);
    WriteIndexed(VgaPort::SequencerIndex, SequencerRegister::MemoryMode, 0x07);
    WriteIndexed(VgaPort::GraphicsIndex, GraphicsRegister::ReadMapSelect, 0x02);
    WriteIndexed(VgaPort::GraphicsIndex, GraphicsRegister::Mode, 0x00);
    WriteIndexed(VgaPort::GraphicsIndex, GraphicsRegister::Miscellaneous, 0x00);
    WriteFar(handle, GraphicsSegment, VgaDump::FontPlaneBytes);
    RestoreIndexed(VgaPort::SequencerIndex, Saved.Sequencer, SequencerRegister::MapMask);
    RestoreIndexed(VgaPort::SequencerIndex, Saved.Sequencer, SequencerRegister::MemoryMode);
    RestoreIndexed(VgaPort::GraphicsIndex, Saved.Graphics, GraphicsRegister::ReadMapSelect);
    RestoreIndexed(VgaPort::GraphicsIndex, Saved.Graphics, GraphicsRegister::Mode);
    RestoreIndexed(VgaPort::GraphicsIndex, Saved.Graphics, GraphicsRegister::Miscellaneous);
}

void WriteDump()
{
    constexpr char Name[] = "EXIT.VGA";
    // Comes before WriteFontPlane, which changes five registers and takes their old values from
    // Saved.
    ReadRegisters();
    uint16_t handle;
    // Without the file there is no dump, and the program still goes on to its exit.
    if (!CreateDosFile(Name, handle)) {
        return;
    }
    WriteDosFile(handle, VgaDump::Magic, sizeof VgaDump::Magic);
    WriteFar(handle, ColourTextSegment, VgaDump::TextWindowBytes);
    WriteFar(handle, GraphicsSegment, VgaDump::GraphicsWindowBytes);
    WriteFontPlane(handle);
    WriteFar(handle, VideoRomSegment, VgaDump::VideoRomBytes);
    WriteDosFile(handle, &Saved, sizeof Saved);
    CloseDosFile(handle);
}

}  // namespace

extern "C" [[noreturn]] void __wrap__Z7DosExith(uint8_t code)
{
    WriteDump();
    __real__Z7DosExith(code);
}
