#pragma once
// The interrupt vectors a program takes over from the system, and the table
// that keeps the system's own while the program's are in force.
#include <cstdint>

inline constexpr uint8_t ProgramVectors[] = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
                                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};
inline constexpr uint8_t ProgramVectorCount = sizeof(ProgramVectors);

// Copies the vectors in force into the saved table; the start-up code calls it
// once, before it installs the program's own handlers.
void SaveSystemVectors();
