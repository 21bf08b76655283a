// INTRO: the TREM banner and the X logo over a drifting star field.
#include "intro/frame_buffer.h"
#include "intro/intro_sequence.h"
#include "intro/star_field.h"
#include "intro/vga_routines.h"
#include "machine/console.h"
#include "machine/program.h"

namespace {
// The line end is part of the one write, so a pending Ctrl-Break acts after it.
constexpr char CreditLine[] = "TREM intro for NORVIK BBS  -  CaLL +999 55 501234\r\n";
}  // namespace

void ProgramMain()
{
    SetVideoMode(IntroMode::Graphics);
    InitStars();
    AllocBackBuffer();
    FillFrame(DisplayMemory, 0);
    FillFrame(BackBuffer, 0);
    SetIntroPalette();
    PlayOpening();
    do {
        SwingLogo();
    } while (!KeyAvailable());
    PlayClosing();
    FreeBackBuffer();
    SetVideoMode(IntroMode::Text);
    WriteText(CreditLine, sizeof CreditLine - 1);
}
