#pragma once
// The VGA's beam in virtual time, and Input Status 1.
//   3DAh R  bit 0: display inactive, 1 during character clocks 80-97 of each
//           displayed line (the horizontal blank) and from line 400 to the end
//           of line 448; bit 3: vertical retrace, lines 412-413; the other bits 0
// Frame k begins at tick k x TicksPerFrame with displayed line 0. Each
// displayed line of a wanted frame is drawn when the beam reaches its
// horizontal blank, with the state in force then; frames nobody wants cost
// one event each, at their retrace.
#include <cstdint>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/render/scanline_renderer.h"
#include "machine/host/pc/vga/vga_crtc.h"
#include "machine/host/pc/vga/vga_state.h"
#include "machine/host/pc/time/virtual_time.h"

namespace host {

inline constexpr int RetraceStartLine = 412;
inline constexpr int RetraceEndLine = 414;
inline constexpr int HorizontalBlankStart = 80;
inline constexpr int HorizontalBlankEnd = 98;

// What the beam tells the machine at each vertical retrace.
class BeamListener {
public:
    // Frame `frame` has been drawn (only called for wanted frames).
    // The picture may be taken (swapped out); the beam sizes it again next frame.
    virtual void FrameDrawn(uint64_t frame, Picture& picture) = 0;
    // A vertical retrace started; `framesCompleted` frames lie behind.
    virtual void RetraceStarted(uint64_t framesCompleted) = 0;
    // Whether frame `frame`, about to begin, is to be drawn.
    virtual bool WantsFrame(uint64_t frame) = 0;

protected:
    ~BeamListener() = default;
};

class Beam {
public:
    Beam(const VgaState& vga, const VgaCrtc& crtc, BeamListener& listener);

    // The tick of the next line to draw or retrace to start.
    Ticks NextEvent() const { return NextEventAt; }
    // Handles every event up to `now`.
    void Catch(Ticks now);

    uint8_t Status(Ticks now)
    {
        if (now >= StatusUntil) {
            DecodeStatus(now);
        }
        return StatusValue;
    }
    // When the value Status() last returned changes.
    Ticks StatusChangesAt() const { return StatusUntil; }

    uint64_t FramesCompleted() const { return Completed; }
    // Draws the whole picture at once from the state in force (the exit snapshot).
    Picture DrawNow();

private:
    void DecodeStatus(Ticks now);
    void DrawPendingLine();
    void StartRetrace();
    void Schedule();

    const VgaState& Vga;
    const VgaCrtc& Crtc;
    BeamListener& Listener;
    ScanlineRenderer Renderer;
    Picture Drawn;

    uint64_t Completed = 0;
    Ticks FrameStart = 0;
    int PendingLine = 0;  // DisplayedLines when the frame is not drawn
    bool FrameWanted = false;
    bool Started = false;
    Ticks NextEventAt = 0;

    uint8_t StatusValue = 0;
    Ticks StatusUntil = 0;
};

}  // namespace host
