#pragma once
// The page's canvas as the PC's screen: every frame goes onto it as the beam
// drew it (720x400 or 640x400; the page scales it to 4:3 with sharp dots),
// and at every frame the machine gives the browser the thread until the wall
// clock has caught up with machine time (70.086 frames a second), so the page
// stays responsive and the tab idles between frames. Keys come from the
// page's queue. A test can hold the machine at a frame to compare the canvas
// with the host's snapshot of that frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "machine/host/pc/render/display.h"
#include "machine/host/pc/render/picture_changes.h"
#include "machine/host/pc/time/real_time_pacer.h"
#include "machine/host/web/page_clock.h"

namespace host {

class WebDisplay final : public Display {
public:
    explicit WebDisplay(std::optional<uint64_t> holdFrame) : HoldFrame(holdFrame) {}

    bool ReadsText(uint64_t) const override { return false; }  // dots alone
    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>& keys) override;
    bool ProgramEnded(const Frame& last) override;

private:
    void Show(const Picture& picture);
    bool TakeChangedDots(const Picture& picture, int y);

    std::vector<uint32_t> Shown;  // RGBA, what the canvas holds
    PictureChanges Changes;       // since the canvas last took dots
    int ShownWidth = 0;
    int ShownHeight = 0;
    std::optional<uint64_t> HoldFrame;
    PageClock Clock;
    RealTimePacer Pacer{Clock};
};

}  // namespace host
