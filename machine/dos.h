#pragma once
// MS-DOS services (INT 21h) that the programs use.
#include <cstdint>

#include "machine/pc.h"
#include "machine/short_string.h"

namespace DosError {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t InvalidFunction = 1;  // also: this DOS has no such service
inline constexpr uint8_t FileNotFound = 2;
inline constexpr uint8_t PathNotFound = 3;
inline constexpr uint8_t AccessDenied = 5;
inline constexpr uint8_t InvalidHandle = 6;
inline constexpr uint8_t InsufficientMemory = 8;
inline constexpr uint8_t InvalidBlock = 9;
inline constexpr uint8_t NoMoreFiles = 18;
}  // namespace DosError

namespace FileAttribute {
inline constexpr uint8_t ReadOnly = 0x01;
inline constexpr uint8_t Hidden = 0x02;
inline constexpr uint8_t System = 0x04;
inline constexpr uint8_t VolumeLabel = 0x08;
inline constexpr uint8_t Directory = 0x10;
inline constexpr uint8_t Archive = 0x20;
}  // namespace FileAttribute

// The disk transfer area of find first / find next, as DOS lays it out.
struct SearchRecord {
    uint8_t Reserved[21];  // DOS's own search state
    uint8_t Attribute;
    uint16_t Time;
    uint16_t Date;
    uint32_t Size;
    char Name[13];  // zero-terminated 8.3 name
};

// The command tail at PSP:80h, without the carriage return.
inline constexpr uint8_t LongestCommandTail = 126;
ShortString<LongestCommandTail> DosCommandTail();
// Segment of the environment block (PSP:2Ch): NAME=value strings, each ending
// in a zero byte, the block ending in one more.
uint16_t DosEnvironmentSegment();

// AH=4Eh / AH=4Fh in the current directory; the results are DOS error codes.
uint8_t DosFindFirst(const char* pattern, uint8_t attributes, SearchRecord& record);
uint8_t DosFindNext(SearchRecord& record);

// AX=4B00h: runs the program and waits for it. The tail is cut at
// LongestCommandTail characters. The result is the DOS error of the start (0: it ran).
uint8_t DosExec(const char* path, const char* tail, uint8_t tailLength);

// Handle-based file reading (AH=3Dh, 3Fh, 42h, 3Eh). Positions are 32 bits
// unsigned, as DOS keeps them: files up to 4 GiB - 1. A seek adds the offset
// to its origin modulo 2^32, so 0xFFFFFFFF from the end is the last byte.
inline constexpr uint8_t SeekFromStart = 0;
inline constexpr uint8_t SeekFromCurrent = 1;
inline constexpr uint8_t SeekFromEnd = 2;
uint8_t DosOpenForReading(const char* name, uint16_t& handle);
uint8_t DosRead(uint16_t handle, void* buffer, uint16_t bytes, uint16_t& bytesRead);
uint8_t DosSeek(uint16_t handle, uint32_t offset, uint8_t origin, uint32_t& position);
void DosClose(uint16_t handle);

// AH=68h: DOS writes the file out to the disk, its directory entry with it;
// any handle of the file will do. DosError::InvalidFunction where DOS has no
// such service (before DOS 3.3).
uint8_t DosCommitFile(uint16_t handle);

// AH=35h / AH=25h.
FarPointer DosGetVector(uint8_t interrupt);
void DosSetVector(uint8_t interrupt, FarPointer handler);

// The vectors the system had before the program installed its own handlers
// (00h, 02h, 1Bh, 21h, 23h, 24h, 34h-3Fh, 75h), saved by the runtime at start.
// Exchanges them with the ones in force: called once before and once after
// running other programs.
void SwapVectors();

// AH=48h / AH=49h: conventional memory in 16-byte paragraphs.
uint8_t DosAllocate(uint16_t paragraphs, uint16_t& segment);
uint8_t DosFree(uint16_t segment);

// AH=40h on handle 1: the bytes go to standard output as they stand.
void DosWriteStandardOutput(const char* text, uint16_t length);

// AH=4Ch.
[[noreturn]] void DosExit(uint8_t code);
