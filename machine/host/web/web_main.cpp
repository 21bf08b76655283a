// The main() of a program in a web page: the settings the page was opened
// with, the machine on the canvas display, ProgramMain(), exit.
#include <charconv>
#include <cstdio>
#include <string_view>

#include "machine/console.h"
#include "machine/host/pc/machine.h"
#include "machine/host/pc/settings.h"
#include "machine/host/web/page_bridge.h"
#include "machine/host/web/web_display.h"
#include "machine/program.h"

namespace {

// Of the PC_* settings, those that mean something in a page: no display to
// choose, no folder to write snapshots or recordings into.
host::SettingLookup PageSettings()
{
    return [](const std::string& name) -> std::optional<std::string> {
        for (std::string_view known : {"PC_KEYS", "PC_STOP_AFTER", "PC_SPEED", "PC_MEMORY"}) {
            if (name == known) {
                return host::PageSetting(name.c_str());
            }
        }
        return std::nullopt;
    };
}

// PC_HOLD_FRAME=N stops the machine once frame N is on the canvas.
bool ReadHoldFrame(std::optional<uint64_t>& frame, std::string& error)
{
    const std::optional<std::string> text = host::PageSetting("PC_HOLD_FRAME");
    if (!text) {
        return true;
    }
    uint64_t value = 0;
    const auto [end, failure] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || failure != std::errc() || end != text->data() + text->size()) {
        error = "PC_HOLD_FRAME: bad value \"" + *text + "\" (expected a frame number)";
        return false;
    }
    frame = value;
    return true;
}

}  // namespace

int main()
{
    std::string error;
    std::optional<host::Settings> settings = host::ReadSettings(PageSettings(), error);
    std::optional<uint64_t> holdFrame;
    if (!settings || !ReadHoldFrame(holdFrame, error)) {
        std::fprintf(stderr, "pc: %s\n", error.c_str());
        return host::RunEnd::BadSetting;
    }
    host::WebDisplay display(holdFrame);
    host::MachineOptions options{.EndWhenNoKeyIsLeft = false, .Screen = &display};
    auto machine = host::StartMachine(std::move(*settings), options, true);
    ProgramMain();
    Exit(0);
}
