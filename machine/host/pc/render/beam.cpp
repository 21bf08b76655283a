/*
 * Steps through a frame as a series of events, one for each line to draw and one for the retrace,
 * and separately works out the status bits from the time alone. Catch handles the events that are
 * due and Schedule sets the tick of the next. Lines are drawn from the VGA state found at the
 * call, so Catch must run up to the present before that state changes. DrawNow stands apart from
 * this sequence.
 */
#include "machine/host/pc/render/beam.h"

#include "machine/vga.h"

namespace host {

Beam::Beam(const VgaState& vga, const VgaCrtc& crtc, BeamListener& listener) : Vga(vga), Crtc(crtc), Listener(listener)
{
}

void Beam::Catch(Ticks now)
{
    if (!Started) {
        // Frame 0's wish waits for the first event: the listener is complete by then.
        Started = true;
        FrameWanted = Listener.WantsFrame(0);
        // A pending line equal to DisplayedLines means nothing to draw, so the next event is the
        // retrace.
        PendingLine = FrameWanted ? 0 : DisplayedLines;
        Schedule();
    }
    while (NextEventAt <= now) {
        if (PendingLine < DisplayedLines) {
            DrawPendingLine();
        } else {
            StartRetrace();
        }
        Schedule();
    }
}

void Beam::DrawPendingLine()
{
    if (PendingLine == 0) {
        Renderer.BeginFrame(Vga, Drawn);
    }
    Renderer.RenderLine(Vga, PendingLine, Completed, Crtc.CursorAddress(), Drawn);
    ++PendingLine;
}

void Beam::StartRetrace()
{
    // Counted up first, so the frame just finished is Completed - 1. While its lines were drawn,
    // Completed was its own number.
    ++Completed;
    if (FrameWanted) {
        Listener.FrameDrawn(Completed - 1, Drawn);
    }
    Listener.RetraceStarted(Completed);
    FrameStart += TicksPerFrame;
    // Asked after FrameDrawn and RetraceStarted, so the listener can decide with both handled.
    // FrameStart has already moved on, and Schedule needs it for the new frame.
    FrameWanted = Listener.WantsFrame(Completed);
    PendingLine = FrameWanted ? 0 : DisplayedLines;
}

void Beam::Schedule()
{
    if (PendingLine < DisplayedLines) {
        NextEventAt = FrameStart + PendingLine * TicksPerLine + HorizontalBlankStart * TicksPerCharacterClock;
    } else {
        NextEventAt = FrameStart + RetraceStartLine * TicksPerLine;
    }
}

// Finds the value at `now` and the tick it holds until, so Status can answer repeated reads
// without decoding again.
void Beam::DecodeStatus(Ticks now)
{
    Ticks inFrame = now % TicksPerFrame;
    Ticks frameStart = now - inFrame;
    int line = static_cast<int>(inFrame / TicksPerLine);
    Ticks lineStart = frameStart + line * TicksPerLine;
    int clock = static_cast<int>((inFrame % TicksPerLine) / TicksPerCharacterClock);
    if (line < DisplayedLines) {
        if (clock < HorizontalBlankStart) {
            StatusValue = 0;
            StatusUntil = lineStart + HorizontalBlankStart * TicksPerCharacterClock;
        } else if (clock < HorizontalBlankEnd) {
            StatusValue = InputStatus::DisplayInactive;
            StatusUntil = lineStart + HorizontalBlankEnd * TicksPerCharacterClock;
        } else {
            // The last displayed line's blank runs on into the vertical interval.
            bool lastLine = line == DisplayedLines - 1;
            StatusValue = 0;
            StatusUntil = lineStart + TicksPerLine + (lastLine ? 0 : HorizontalBlankStart * TicksPerCharacterClock);
        }
    } else if (line < RetraceStartLine) {
        StatusValue = InputStatus::DisplayInactive;
        StatusUntil = frameStart + RetraceStartLine * TicksPerLine;
    } else if (line < RetraceEndLine) {
        StatusValue = InputStatus::DisplayInactive | InputStatus::VerticalRetrace;
        StatusUntil = frameStart + RetraceEndLine * TicksPerLine;
    } else {
        StatusValue = InputStatus::DisplayInactive;
        StatusUntil = frameStart + TicksPerFrame;
    }
}

Picture Beam::DrawNow()
{
    Picture picture;
    // A renderer and picture of its own leave Drawn and its line keys untouched.
    ScanlineRenderer renderer;
    renderer.BeginFrame(Vga, picture);
    for (int line = 0; line < DisplayedLines; ++line) {
        renderer.RenderLine(Vga, line, Completed, Crtc.CursorAddress(), picture);
    }
    return picture;
}

}  // namespace host
