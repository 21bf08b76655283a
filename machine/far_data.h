#pragma once
// Static storage in a segment of the program's own, for data that does not
// fit beside its code, data and stack in one 64 KiB segment. Zero when the
// program starts. The program that uses it defines FarDataBytes, the room it
// needs: the DOS .EXE header asks DOS for exactly that much after the stack;
// the emulated PC keeps the segment in the program's area below the DOS
// memory blocks. Reached only through far accesses (machine/pc.h).
#include <cstdint>

extern "C" const uint16_t FarDataBytes;

uint16_t FarDataSegment();
