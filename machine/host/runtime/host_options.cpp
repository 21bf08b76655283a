/*
 * Turns the arguments into either a finished answer, with its exit code and texts, or nothing,
 * which lets the program start. The help text is put together on request from the program's entry
 * and the list of setting descriptions, so a setting added to that list shows up without a change
 * here. Nothing is printed here: the caller writes both texts and returns the code.
 */
#include "machine/host/runtime/host_options.h"

#include <algorithm>

#include "machine/host/pc/one_line_text.h"
#include "machine/host/pc/machine.h"
#include "machine/host/pc/settings.h"

namespace host {
namespace {

// Exit code 2 as for a bad setting: the run does not start.
constexpr int UnknownOption = RunEnd::BadSetting;
// The settings' names stand in a column this wide.
constexpr size_t SettingNameColumns = 15;

std::string SettingsInBrief()
{
    std::string lines;
    for (const SettingDescription& setting : SettingDescriptions()) {
        std::string name = std::string("  ") + setting.Name;
        // Pads to 17 columns, indent included, so PC_OUT gets 9 spaces after it. A name of 15
        // characters or more still gets one space, which keeps it apart from its brief.
        name.resize(std::max(name.size() + 1, SettingNameColumns + 2), ' ');
        lines += name + setting.Brief + "\n";
    }
    return lines;
}

std::string Help(const ProgramAbout& program)
{
    const std::string name = program.Name;
    std::string usage = "usage: " + name + (*program.Usage ? std::string(" ") + program.Usage : "") + "\n";
    usage += "       " + name + " --help | --version\n";
    std::string help = usage + program.Summary;
    if (*program.Keys) {
        help += std::string("\nKeys:\n") + program.Keys;
    }
    help += "\nThe emulated PC reads these environment variables (a bad value stops the run):\n";
    help += SettingsInBrief();
    if (*program.Manual) {
        help += std::string("\nMore in the manual: ") + program.Manual + "\n";
    }
    return help;
}

bool Holds(const std::vector<std::string>& arguments, const char* option)
{
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

}  // namespace

std::optional<HostOptionsAnswer> AnswerHostOptions(const ProgramAbout& program,
                                                   const std::vector<std::string>& arguments)
{
    // Looked for in the whole list first, so --help wins over --version and over an unknown option
    // before it.
    if (Holds(arguments, "--help")) {
        return HostOptionsAnswer{0, Help(program), ""};
    }
    if (Holds(arguments, "--version")) {
        return HostOptionsAnswer{0, std::string(program.Name) + " (NORVIK) " NORVIK_VERSION "\n", ""};
    }
    for (const std::string& argument : arguments) {
        // Tests only the beginning: a bare "--" is refused too, while "-d" is left for the
        // program.
        if (argument.rfind("--", 0) == 0) {
            return HostOptionsAnswer{UnknownOption, "",
                                     std::string(program.Name) + ": no option \"" + OneLineText(argument) + "\" (" +
                                         program.Name + " --help lists them)\n"};
        }
    }
    return std::nullopt;
}

}  // namespace host
