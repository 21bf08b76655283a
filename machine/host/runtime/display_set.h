#pragma once
// The displays of one run, fed as one: the snapshot taker of PC_SNAPSHOTS, the
// recorder of PC_RECORD and the live display that PC_DISPLAY names. The recorder takes each frame before the live
// display waits for the wall clock; keys come from the live display alone.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/host/pc/display.h"
#include "machine/host/pc/settings.h"

namespace host {

class DisplaySet final : public Display {
public:
    void Add(std::unique_ptr<Display> display, bool live)
    {
        Members.push_back(std::move(display));
        Live = Live || live;
    }
    bool Empty() const { return Members.empty(); }
    // A window or terminal: a person watches, and keys come from the host.
    bool IsLive() const { return Live; }

    bool WantsFrame(uint64_t frame) const override;
    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>& keys) override;
    bool ProgramEnded(const Frame& last) override;

private:
    std::vector<std::unique_ptr<Display>> Members;
    bool Live = false;
};

// The live display when PC_DISPLAY is not set: a window where a display
// server answers, else the terminal where standard output is one, else none;
// a window's screenshots go into `out`.
std::unique_ptr<Display> OpenDefaultDisplay(const std::filesystem::path& out);

// The displays for `kind` (none: the default) and a recording into `record`
// (empty: none), screenshots into `out`. False, with one line in `error`,
// when a display asked for cannot open.
bool OpenDisplays(std::optional<DisplayKind> kind, const std::filesystem::path& record,
                  const std::filesystem::path& out, DisplaySet& displays,
                  std::string& error);

}  // namespace host
