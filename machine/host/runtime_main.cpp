// The host main() of every program: settings, machine, program environment,
// ProgramMain(), exit.
#include <cstdio>

#include "machine/console.h"
#include "machine/host/machine.h"
#include "machine/host/settings.h"
#include "machine/program.h"

int main()
{
    std::string error;
    std::optional<host::Settings> settings = host::ReadSettings(host::EnvironmentSettings(), error);
    if (!settings) {
        std::fprintf(stderr, "pc: %s\n", error.c_str());
        return host::RunEnd::BadSetting;
    }
    // A request for a display does not stop the run, unlike a bad setting: it is reported and the
    // run goes on headless.
    if (settings->Display != host::DisplayKind::None) {
        std::fprintf(stderr, "pc: the %s display is not built yet; running headless\n",
                     settings->Display == host::DisplayKind::Window ? "window" : "terminal");
        // Changed only after the message, which still reads the display that was asked for.
        settings->Display = host::DisplayKind::None;
    }
    host::MachineOptions headless{.EndWhenNoKeyIsLeft = true, .FinalScreenToStandardOutput = true};
    // The settings are moved away here, so whatever main needs from them must be read earlier.
    auto machine = host::StartMachine(std::move(*settings), headless, true);
    ProgramMain();
    Exit(0);
}
