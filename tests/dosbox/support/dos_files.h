#pragma once
// Writing files from the DOS test programs (INT 21h AH=3Ch, 40h, 3Eh), which
// the programs' own machine layer does not offer.
#include <cstdint>

#include "machine/pc.h"

// Creates or truncates the file; false when DOS refuses.
bool CreateDosFile(const char* name, uint16_t& handle);
// True when all the bytes were written.
bool WriteDosFile(uint16_t handle, FarPointer data, uint16_t bytes);
bool WriteDosFile(uint16_t handle, const void* data, uint16_t bytes);
void CloseDosFile(uint16_t handle);
