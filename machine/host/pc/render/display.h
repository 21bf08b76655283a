#pragma once
// What shows the emulated PC's screen to a person or keeps it: the window, the
// terminal, the GIF recorder, the snapshot taker. The PC feeds every display the same way, at the
// start of each vertical retrace, and takes the host's keys from it; none of
// them knows which program runs.
#include <vector>

#include "machine/host/pc/keys/host_key.h"
#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/render/text_screen.h"
#include "machine/host/pc/time/virtual_time.h"

namespace host {

// What a display knows of a frame: its dots and, in a text mode, its text
// screen; none reads video memory or the registers.
struct Frame {
    const Picture& Dots;     // what the beam drew in this frame
    const TextScreen& Text;  // at the retrace start; no rows in a graphics mode or where not read
    uint64_t Number;         // from 0, as the snapshots count
    Ticks Time;              // machine time at the retrace start
};

class Display {
public:
    virtual ~Display() = default;

    // Whether the machine must draw this frame for the display; a live display
    // or a recorder wants every one, the snapshot taker only those it keeps.
    virtual bool WantsFrame(uint64_t frame) const
    {
        (void)frame;
        return true;
    }

    // Whether FrameDone reads the frame's text screen: the machine works it
    // out of video memory only for a display that does.
    virtual bool ReadsText(uint64_t frame) const
    {
        (void)frame;
        return true;
    }

    // A completed frame; a live display also waits here until the wall clock
    // has caught up with machine time.
    virtual void FrameDone(const Frame& frame) = 0;
    // The host keys since the last poll; called once a frame, after FrameDone.
    virtual void PollInput(std::vector<HostKey>& keys) = 0;
    // The program has ended with this screen: a live display leaves it
    // visible, a recorder completes its file. False when what the display
    // keeps could not be written (it has said so on standard error).
    virtual bool ProgramEnded(const Frame& last) = 0;
};

}  // namespace host
