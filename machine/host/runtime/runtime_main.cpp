// The host main() of every program: settings, machine, program environment,
// ProgramMain(), exit.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "machine/console.h"
#include "machine/host/capture/snapshot_taker.h"
#include "machine/host/capture/snapshot_writer.h"
#include "machine/host/dos_services/dos_services.h"
#include "machine/host/dos_services/packaged_tools.h"
#include "machine/host/pc/machine.h"
#include "machine/host/pc/one_line_text.h"
#include "machine/host/pc/settings.h"
#include "machine/host/runtime/display_set.h"
#include "machine/program.h"

// Set by the executable's build: a command-line program runs in the terminal
// it was started from, whatever display server there is.
#ifdef PC_TERMINAL_FIRST
constexpr host::DisplayPreference Preference = host::DisplayPreference::TerminalFirst;
#else
constexpr host::DisplayPreference Preference = host::DisplayPreference::WindowFirst;
#endif

namespace {

// Whatever the display, the rows that scroll off the text screen and the final
// screen reach the terminal or file the program was started from: the terminal
// display keeps them in the terminal itself, a window's run writes them when
// the window closes, any other run as they scroll.
host::TranscriptTiming TranscriptTimingFor(const host::DisplaySet& displays)
{
    if (displays.ShowsInTerminal()) {
        return host::TranscriptTiming::None;
    }
    return displays.IsLive() && isatty(STDOUT_FILENO) ? host::TranscriptTiming::Held : host::TranscriptTiming::Streamed;
}

}  // namespace

int main()
{
    std::error_code ignored;
    host::NamePackagedToolsWhereComspecIsUnset(std::filesystem::read_symlink("/proc/self/exe", ignored));
    // However the run ends, the last line says which of the folder's files
    // find first/next did not list.
    std::atexit([] {
        if (const std::string leftOut = host::LeftOutOfListings(); !leftOut.empty()) {
            std::fprintf(stderr, "pc: %s\n", leftOut.c_str());
        }
    });
    std::string error;
    std::optional<host::Settings> settings = host::ReadSettings(host::EnvironmentSettings(), error);
    if (!settings) {
        std::fprintf(stderr, "pc: %s\n", error.c_str());
        return host::RunEnd::BadSetting;
    }
    // A run that is to keep files finds out now, not after the program has run, that it cannot.
    const bool keepsFiles =
        host::SnapshotTaker::Wanted(*settings) || (!settings->Record.empty() && settings->Record.is_relative());
    if (keepsFiles && !host::FolderTakesFiles(settings->Out, error)) {
        std::fprintf(stderr, "pc: PC_OUT: cannot write in \"%s\" (%s)\n",
                     host::OneLineText(settings->Out.string()).c_str(), error.c_str());
        return host::RunEnd::BadSetting;
    }
    // Unset, PC_DISPLAY picks what this session has: a window, the terminal, or none.
    std::optional<host::DisplayKind> display;
    if (host::EnvironmentSettings()("PC_DISPLAY")) {
        display = settings->Display;
    }
    const std::filesystem::path record = settings->Record.empty() ? settings->Record : settings->Out / settings->Record;
    host::DisplaySet displays;
    // The snapshots first: the exit snapshot is taken before a live display lets go.
    if (host::SnapshotTaker::Wanted(*settings)) {
        displays.Add(std::make_unique<host::SnapshotTaker>(*settings), false);
    }
    if (!host::OpenDisplays(display, Preference, record, settings->Out, displays, error)) {
        std::fprintf(stderr, "pc: %s\n", error.c_str());
        return host::RunEnd::BadSetting;
    }
    const bool headless = !displays.IsLive();
    host::MachineOptions options{.EndWhenNoKeyIsLeft = headless,
                                 .Transcript = TranscriptTimingFor(displays),
                                 .Screen = displays.Empty() ? nullptr : &displays};
    auto machine = host::StartMachine(std::move(*settings), options, true);
    ProgramMain();
    Exit(0);
}
