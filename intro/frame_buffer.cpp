/*
 * Manages the back buffer's DOS memory and plots, copies and fills through far pointers, so the
 * same routines serve the back buffer and the display.
 */
#include "intro/frame_buffer.h"

#include "intro/runtime_error.h"
#include "intro/word_arithmetic.h"
#include "machine/dos.h"

FarPointer BackBuffer;

namespace {
// DOS allocates in paragraphs of 16 bytes: 64000 / 16 = 4000.
constexpr uint16_t FrameParagraphs = FrameBytes / 16;
constexpr uint16_t FrameWords = FrameBytes / 2;
}  // namespace

void AllocBackBuffer()
{
    uint16_t segment = 0;
    if (DosAllocate(FrameParagraphs, segment) != DosError::None) {
        RuntimeError(RuntimeErrorCode::HeapOverflow, "AllocBackBuffer");
    }
    BackBuffer = FarPointer{segment, 0};
}

void FreeBackBuffer()
{
    // BackBuffer keeps its old address, so nothing may draw through it afterwards.
    DosFree(BackBuffer.Segment);
}

void PutPixel(uint16_t x, uint16_t y, uint8_t colour, FarPointer target)
{
    // 320 y as 256 y + 64 y: two shifts instead of a multiply.
    uint16_t rowStart = AddWords(static_cast<uint16_t>(y << 8), static_cast<uint16_t>(y << 6));
    // For x = 10, y = 2: 512 + 128 + 10 = 650.
    uint16_t offset = AddWords(x, rowStart);
    if (offset < FrameBytes) {
        PokeByte(FarAdd(target, offset), colour);
    }
}

void CopyFrame(FarPointer source, FarPointer destination)
{
    CopyWords(destination, source, FrameWords);
}

void FillFrame(FarPointer target, uint8_t colour)
{
    // Both bytes of the word carry the colour: 5 becomes 0x0505.
    FillWords(target, static_cast<uint16_t>(colour << 8 | colour), FrameWords);
}
