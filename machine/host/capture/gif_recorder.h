#pragma once
// PC_RECORD: the whole run as an animated GIF. Every frame of the beam is
// considered; a picture that stays is one GIF frame with a longer delay, and
// pictures shorter than GIF players show (2/100 s) give way to the next one,
// so the delays add up to the machine time of the run.
// Text modes (720 dots) and mode 13h (640) both fill the 720x400 GIF, as
// both fill a monitor's width.
#include <memory>
#include <string>
#include <vector>

#include "machine/host/pc/render/display.h"
#include "machine/host/capture/gif_writer.h"

namespace host {

class GifRecorder final : public Display {
public:
    static constexpr int Width = 720;
    static constexpr int Height = DisplayedLines;
    static constexpr int ShortestDelayCentiseconds = 2;

    // Null, with the reason in `error`, when the file cannot be made.
    static std::unique_ptr<GifRecorder> Open(const std::string& path, std::string& error);

    bool ReadsText(uint64_t) const override { return false; }  // dots alone
    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>&) override {}
    bool ProgramEnded(const Frame& last) override;

    // The picture that shows from machine time `time` on.
    void Record(const Picture& picture, Ticks time);
    // Writes the last picture, shown until `time`, and completes the file.
    bool Finish(Ticks time);

private:
    void FitToScreen(const Picture& picture, std::vector<uint32_t>& screen) const;

    GifWriter Writer;
    std::string Path;
    std::vector<uint32_t> Incoming;
    std::vector<uint32_t> Pending;  // shown from PendingSince, not written yet
    uint64_t PendingSince = 0;      // centiseconds of machine time
    bool Finished = false;
};

}  // namespace host
