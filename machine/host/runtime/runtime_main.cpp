// The host main() of every program: settings, machine, program environment,
// ProgramMain(), exit.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "machine/console.h"
#include "machine/host/capture/snapshot_taker.h"
#include "machine/host/capture/snapshot_writer.h"
#include "machine/host/dos_services/dos_services.h"
#include "machine/host/dos_services/packaged_tools.h"
#include "machine/host/pc/machine.h"
#include "machine/host/pc/one_line_text.h"
#include "machine/host/pc/settings.h"
#include "machine/host/pc/unknown_settings.h"
#include "machine/host/runtime/display_set.h"
#include "machine/host/runtime/host_options.h"
#include "machine/host/runtime/program_about.h"
#include "machine/program.h"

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

// Warns of each variable that looks like a setting of the PC but is none.
void WarnOfUnknownSettings()
{
    std::vector<std::string> names;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        names.emplace_back(variable.substr(0, variable.find('=')));
    }
    for (const std::string& warning : host::UnknownSettingWarnings(names)) {
        std::fprintf(stderr, "pc: %s\n", warning.c_str());
    }
}

}  // namespace

// PC_PROGRAM, set by the executable's build, names the program.
int main(int argc, char** argv)
{
    const host::ProgramAbout& program = host::ProgramAboutNamed(PC_PROGRAM);
    if (auto answer = host::AnswerHostOptions(program, {argv + 1, argv + argc})) {
        std::fputs(answer->Output.c_str(), stdout);
        std::fputs(answer->Error.c_str(), stderr);
        return answer->ExitCode;
    }
    std::error_code ignored;
    host::NamePackagedToolsWhereComspecIsUnset(std::filesystem::read_symlink("/proc/self/exe", ignored));
    // However the run ends, the last lines say which of the folder's files
    // find first/next did not list, and which programs could not be started.
    std::atexit([] {
        if (const std::string leftOut = host::LeftOutOfListings(); !leftOut.empty()) {
            std::fprintf(stderr, "pc: %s\n", leftOut.c_str());
        }
        for (const std::string& line : host::ProgramsNotStarted()) {
            std::fprintf(stderr, "pc: %s\n", line.c_str());
        }
    });
    WarnOfUnknownSettings();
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
    if (!host::OpenDisplays(display, program.Preference, record, settings->Out, displays, error)) {
        std::fprintf(stderr, "pc: %s\n", error.c_str());
        return host::RunEnd::BadSetting;
    }
    const bool headless = !displays.IsLive();
    host::MachineOptions options{.EndWhenNoKeyIsLeft = headless,
                                 .Transcript = TranscriptTimingFor(displays),
                                 .Screen = displays.Empty() ? nullptr : &displays,
                                 .Live = !headless};
    auto machine = host::StartMachine(std::move(*settings), options, true);
    ProgramMain();
    Exit(0);
}
