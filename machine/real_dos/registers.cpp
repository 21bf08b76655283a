/*
 * Wipes and hands out one static register image, so results must be read before the next call.
 */
#include "machine/real_dos/registers.h"

namespace {
Registers Image;
}

uint16_t ProgramSegment()
{
    uint16_t segment;
    asm("movw %%ds, %w0" : "=r"(segment));
    return segment;
}

Registers& FreshRegisters()
{
    Image = Registers{};
    Image.Ds = ProgramSegment();
    Image.Es = Image.Ds;
    return Image;
}
