#pragma once
// PC_SNAPSHOTS as a display: it asks the machine to draw only the frames it
// keeps, and writes each of them, and the exit screen, into the PC_OUT folder.
#include <cstdint>
#include <filesystem>
#include <set>

#include "machine/host/pc/render/display.h"
#include "machine/host/pc/settings.h"

namespace host {

class SnapshotTaker final : public Display {
public:
    explicit SnapshotTaker(const Settings& settings)
        : Folder(settings.Out), Frames(settings.SnapshotFrames), AtExit(settings.SnapshotAtExit)
    {
    }
    // Whether these settings ask for any snapshot at all.
    static bool Wanted(const Settings& settings) { return settings.SnapshotAtExit || !settings.SnapshotFrames.empty(); }

    bool WantsFrame(uint64_t frame) const override { return Frames.contains(frame); }
    bool ReadsText(uint64_t frame) const override { return Frames.contains(frame); }
    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>&) override {}
    bool ProgramEnded(const Frame& last) override;

private:
    std::filesystem::path Folder;
    std::set<uint64_t> Frames;
    bool AtExit;
    bool Lost = false;  // a snapshot could not be written; the run goes on
};

}  // namespace host
