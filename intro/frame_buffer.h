#pragma once
// The intro's two 320x200 surfaces, one palette index per pixel, row-major:
// the back buffer in a DOS memory block, and mode 13h display memory.
#include <cstdint>

#include "machine/pc.h"
#include "machine/vga.h"

inline constexpr uint16_t FrameWidth = 320;
inline constexpr uint16_t FrameHeight = 200;
inline constexpr uint16_t FrameBytes = 64000;

inline constexpr FarPointer DisplayMemory{GraphicsSegment, 0};

// Where every frame is composed; valid from AllocBackBuffer to FreeBackBuffer.
extern FarPointer BackBuffer;

// Ends the program with runtime error 203 when DOS cannot give 64000 bytes.
void AllocBackBuffer();
void FreeBackBuffer();

// Offset (x + 320 y) mod 65536: an x beyond 319 runs on into the next rows,
// and offsets from 64000 on store nothing. There is no other clipping.
void PutPixel(uint16_t x, uint16_t y, uint8_t colour, FarPointer target);
void CopyFrame(FarPointer source, FarPointer destination);
void FillFrame(FarPointer target, uint8_t colour);
