#pragma once
// The displays of one run, fed as one: the snapshot taker of PC_SNAPSHOTS, the
// recorder of PC_RECORD and the live display that PC_DISPLAY names. The recorder takes each frame before the live
// display waits for the wall clock; keys come from the live display alone.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/host/pc/render/display.h"
#include "machine/host/pc/settings.h"

namespace host {

class DisplaySet final : public Display {
public:
    void Add(std::unique_ptr<Display> display, bool live, bool inTerminal = false)
    {
        Members.push_back(std::move(display));
        Live = Live || live;
        InTerminal = InTerminal || inTerminal;
    }
    bool Empty() const { return Members.empty(); }
    // A window or terminal: a person watches, and keys come from the host.
    bool IsLive() const { return Live; }
    // The terminal display is one: it leaves the final screen in the terminal itself.
    bool ShowsInTerminal() const { return InTerminal; }

    bool WantsFrame(uint64_t frame) const override { return AnyMember(&Display::WantsFrame, frame); }
    bool ReadsText(uint64_t frame) const override { return AnyMember(&Display::ReadsText, frame); }
    void FrameDone(const Frame& frame) override;
    void PollInput(std::vector<HostKey>& keys) override;
    bool ProgramEnded(const Frame& last) override;

private:
    bool AnyMember(bool (Display::*asks)(uint64_t) const, uint64_t frame) const;

    std::vector<std::unique_ptr<Display>> Members;
    bool Live = false;
    bool InTerminal = false;
};

// Which live display a program takes when PC_DISPLAY is not set, given by
// its executable: a command-line program stays in the terminal it was
// started from; a demo opens a window where a display server answers.
enum class DisplayPreference { WindowFirst, TerminalFirst };

// The displays for `kind` (none: the default of `preference`) and a
// recording into `record` (empty: none), a window's screenshots into `out`.
// False, with one line in `error`,
// when a display asked for cannot open.
// Default, WindowFirst: a window where a display server answers, else the
// terminal where standard output is one, else none. TerminalFirst: the
// terminal where standard output is one, else none (a script's output stays
// text, and no window opens for it).
bool OpenDisplays(std::optional<DisplayKind> kind, DisplayPreference preference, const std::filesystem::path& record,
                  const std::filesystem::path& out, DisplaySet& displays, std::string& error);

}  // namespace host
