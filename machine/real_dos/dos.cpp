// MS-DOS services on real DOS: INT 21h and the program segment prefix.
#include "machine/dos.h"

#include "machine/real_dos/registers.h"
#include "machine/real_dos/startup.h"

namespace {

constexpr uint16_t CommandTailOffset = 0x80;
constexpr uint16_t EnvironmentOffset = 0x2C;
constexpr uint8_t CarriageReturn = 13;
// The first DOS with the commit-file service: 3.30.
constexpr uint8_t CommitFileMajor = 3;
// DOS reports the minor version in hundredths, so 3.30 answers 30 and 3.20 answers 20.
constexpr uint8_t CommitFileMinor = 30;

Registers& CallDos(uint32_t eax)
{
    Registers& registers = FreshRegisters();
    registers.Eax = eax;
    CallInterrupt21(&registers);
    return registers;
}

// The answers come back in the block that carried the inputs, so callers read results from the
// same reference.
Registers& CallDos(Registers& registers)
{
    CallInterrupt21(&registers);
    return registers;
}

bool Failed(const Registers& registers)
{
    return (registers.Flags & CpuFlag::Carry) != 0;
}

// The DOS error in AX after a failed call, else None.
uint8_t ErrorOf(const Registers& registers)
{
    return Failed(registers) ? LowByte(registers.Eax) : DosError::None;
}

// Sets the offset alone; the data segment stays as FreshRegisters gave it.
Registers& WithAddress(uint32_t eax, const void* data)
{
    Registers& registers = FreshRegisters();
    registers.Eax = eax;
    registers.Edx = NearOffset(data);
    return registers;
}

// The disk transfer area as DOS lays it out; SearchRecord's wider fields are
// aligned by the compiler, so the two are copied field by field.
struct [[gnu::packed]] DiskTransferArea {
    uint8_t Reserved[21];
    uint8_t Attribute;
    uint16_t Time;
    uint16_t Date;
    uint32_t Size;
    char Name[13];
};
// 21 + 1 + 2 + 2 + 4 + 13. Unpacked, Size would move from offset 26 to 28 and no longer match what
// DOS writes.
static_assert(sizeof(DiskTransferArea) == 43);

// One area serves all searches. It also keeps DOS from writing results to its default area, which
// lies over the command tail at 80h in the program segment prefix.
DiskTransferArea SearchArea;

uint8_t Search(uint32_t eax, uint8_t attributes, const char* pattern, SearchRecord& record)
{
    // The reserved bytes are DOS's own note of where a search stands. Each record carries its copy
    // in and out of the shared area, so searches on different records can take turns.
    for (uint8_t i = 0; i < sizeof SearchArea.Reserved; ++i) {
        SearchArea.Reserved[i] = record.Reserved[i];
    }
    CallDos(WithAddress(Function(0x1A), &SearchArea));
    Registers& registers = WithAddress(eax, pattern);
    registers.Ecx = attributes;
    uint8_t error = ErrorOf(CallDos(registers));
    // A failed search, such as one with no more matches, leaves the caller's record as it was.
    if (error != DosError::None) {
        return error;
    }
    for (uint8_t i = 0; i < sizeof SearchArea.Reserved; ++i) {
        record.Reserved[i] = SearchArea.Reserved[i];
    }
    record.Attribute = SearchArea.Attribute;
    record.Time = SearchArea.Time;
    record.Date = SearchArea.Date;
    record.Size = SearchArea.Size;
    for (uint8_t i = 0; i < sizeof record.Name; ++i) {
        record.Name[i] = SearchArea.Name[i];
    }
    return DosError::None;
}

// The EXEC parameter block of AX=4B00h.
struct [[gnu::packed]] ExecParameters {
    uint16_t Environment;  // 0: a copy of the program's own
    uint16_t TailOffset;
    uint16_t TailSegment;
    uint16_t FirstFcbOffset;
    uint16_t FirstFcbSegment;
    uint16_t SecondFcbOffset;
    uint16_t SecondFcbSegment;
};

struct FileControlBlock {
    uint8_t Bytes[37];
};

struct CommandTail {
    uint8_t Length;
    // The extra byte is for the carriage return, which Length doesn't count.
    char Text[LongestCommandTail + 1];  // ends in a carriage return
};

CommandTail ChildTail;
FileControlBlock ChildFcbs[2];
ExecParameters ChildParameters;

// AX=2901h: fills a file control block from the text at DS:SI, skipping
// leading separators; returns the offset after the parsed item.
uint32_t ParseFileName(uint32_t at, FileControlBlock& block)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x29, 0x01);
    registers.Esi = at;
    registers.Edi = NearOffset(&block);
    return CallDos(registers).Esi & 0xFFFF;
}

void PrepareChild(const char* tail, uint8_t tailLength)
{
    // A longer tail is cut without an error.
    uint8_t length = tailLength > LongestCommandTail ? LongestCommandTail : tailLength;
    ChildTail.Length = length;
    for (uint8_t i = 0; i < length; ++i) {
        ChildTail.Text[i] = tail[i];
    }
    ChildTail.Text[length] = CarriageReturn;
    // The first two items of the tail fill the two control blocks, the second parse starting where
    // the first stopped. With " A.TXT B.TXT" the first takes A.TXT and the second goes on at "
    // B.TXT". The carriage return must already be in place, as it ends the parse.
    uint32_t at = ParseFileName(NearOffset(ChildTail.Text), ChildFcbs[0]);
    ParseFileName(at, ChildFcbs[1]);

    // Each pointer in the block is an offset paired with this one segment, so the tail and control
    // blocks have to be the program's near data, and have to last until the EXEC call.
    uint16_t segment = ProgramSegment();
    ChildParameters.Environment = 0;
    ChildParameters.TailOffset = static_cast<uint16_t>(NearOffset(&ChildTail));
    ChildParameters.TailSegment = segment;
    ChildParameters.FirstFcbOffset = static_cast<uint16_t>(NearOffset(&ChildFcbs[0]));
    ChildParameters.FirstFcbSegment = segment;
    ChildParameters.SecondFcbOffset = static_cast<uint16_t>(NearOffset(&ChildFcbs[1]));
    ChildParameters.SecondFcbSegment = segment;
}

}  // namespace

ShortString<LongestCommandTail> DosCommandTail()
{
    ShortString<LongestCommandTail> tail;
    tail.Clear();
    FarPointer at{ProgramSegmentPrefix, CommandTailOffset};
    uint8_t length = PeekByte(at);
    if (length > LongestCommandTail) {
        length = LongestCommandTail;
    }
    for (uint8_t i = 0; i < length; ++i) {
        // The byte at 80h is the length and the text starts at 81h, hence the 1. The blank typed
        // after the program's name is part of the text.
        tail.Append(static_cast<char>(PeekByte(FarAdd(at, static_cast<uint16_t>(1 + i)))));
    }
    return tail;
}

uint16_t DosEnvironmentSegment()
{
    return PeekWord(FarPointer{ProgramSegmentPrefix, EnvironmentOffset});
}

uint8_t DosFindFirst(const char* pattern, uint8_t attributes, SearchRecord& record)
{
    return Search(Function(0x4E), attributes, pattern, record);
}

uint8_t DosFindNext(SearchRecord& record)
{
    // No pattern or attributes are needed, since DOS finds them in the reserved bytes; the record
    // must therefore come from a DosFindFirst that succeeded.
    return Search(Function(0x4F), 0, nullptr, record);
}

uint8_t DosExec(const char* path, const char* tail, uint8_t tailLength)
{
    // Goes first because parsing the tail makes DOS calls of its own; the registers for EXEC are
    // filled after them.
    PrepareChild(tail, tailLength);
    Registers& registers = WithAddress(Function(0x4B, 0x00), path);
    registers.Ebx = NearOffset(&ChildParameters);
    // Reached once the child has ended. The value tells whether it could be started, not its exit
    // code.
    return ErrorOf(CallDos(registers));
}

uint8_t DosOpenForReading(const char* name, uint16_t& handle)
{
    Registers& registers = CallDos(WithAddress(Function(0x3D, 0x00), name));
    // After a failure AX holds the error and not a handle. As 0 is also the handle of standard
    // input, callers must go by the returned error.
    handle = Failed(registers) ? 0 : static_cast<uint16_t>(registers.Eax);
    return ErrorOf(registers);
}

uint8_t DosRead(uint16_t handle, void* buffer, uint16_t bytes, uint16_t& bytesRead)
{
    Registers& registers = WithAddress(Function(0x3F), buffer);
    registers.Ebx = handle;
    registers.Ecx = bytes;
    CallDos(registers);
    // Fewer bytes than asked for is no error; 0 bytes with DosError::None means the end of the
    // file.
    bytesRead = Failed(registers) ? 0 : static_cast<uint16_t>(registers.Eax);
    return ErrorOf(registers);
}

uint8_t DosSeek(uint16_t handle, uint32_t offset, uint8_t origin, uint32_t& position)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x42, origin);
    registers.Ebx = handle;
    // The offset travels in two halves, CX high and DX low: 12345h goes as 1 and 2345h. The new
    // position returns in DX and AX, and the masks below drop the registers' upper halves.
    registers.Ecx = offset >> 16;
    registers.Edx = offset & 0xFFFF;
    CallDos(registers);
    position = Failed(registers) ? 0 : (registers.Edx & 0xFFFF) << 16 | (registers.Eax & 0xFFFF);
    return ErrorOf(registers);
}

void DosClose(uint16_t handle)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x3E);
    registers.Ebx = handle;
    CallDos(registers);
}

// Before DOS 3.3, AH=68h is no function at all; such a DOS answers AL=0
// whatever it did, so it is not asked.
uint8_t DosCommitFile(uint16_t handle)
{
    Registers& version = CallDos(Function(0x30));
    // Both halves are taken out before the registers are set up for the next call.
    uint8_t major = LowByte(version.Eax);
    uint8_t minor = HighByte(version.Eax);
    if (major < CommitFileMajor || (major == CommitFileMajor && minor < CommitFileMinor)) {
        return DosError::InvalidFunction;
    }
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x68);
    registers.Ebx = handle;
    return ErrorOf(CallDos(registers));
}

FarPointer DosGetVector(uint8_t interrupt)
{
    Registers& registers = CallDos(Function(0x35, interrupt));
    // DOS returns the vector in ES:BX.
    return FarPointer{registers.Es, static_cast<uint16_t>(registers.Ebx)};
}

void DosSetVector(uint8_t interrupt, FarPointer handler)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x25, interrupt);
    // The handler's address goes in DS:DX, so here DS holds the handler's segment and not the
    // program's.
    registers.Ds = handler.Segment;
    registers.Edx = handler.Offset;
    CallDos(registers);
}

uint8_t DosAllocate(uint16_t paragraphs, uint16_t& segment)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x48);
    registers.Ebx = paragraphs;
    CallDos(registers);
    // The size is in paragraphs of 16 bytes, so 1000h asks for 64 KiB. On failure AX is an error
    // code and must not pass for a segment.
    segment = Failed(registers) ? 0 : static_cast<uint16_t>(registers.Eax);
    return ErrorOf(registers);
}

uint8_t DosFree(uint16_t segment)
{
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x49);
    registers.Es = segment;
    return ErrorOf(CallDos(registers));
}

void DosWriteStandardOutput(const char* text, uint16_t length)
{
    Registers& registers = WithAddress(Function(0x40), text);
    // Handle 1 is standard output, so the text follows a redirection on the command line.
    registers.Ebx = 1;
    registers.Ecx = length;
    CallDos(registers);
}
