// The programs that exec could not start, for the line at the end of the run:
// B-NOXP reads no result of its commands, so an interpreter that cannot be
// started would otherwise only show as every file kept.
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "machine/host/dos_services/dos_services.h"
#include "machine/host/pc/one_line_text.h"

namespace host {
namespace {

struct NotStarted {
    std::string Why;
    size_t Times = 0;
};

std::map<std::string, NotStarted> NotStartedPrograms;

// The program's path is named as COMSPEC's value when it is that.
std::string WhatWasNotStarted(const std::string& path, const std::string& why)
{
    const char* comspec = std::getenv("COMSPEC");
    if (path.empty()) {
        return comspec == nullptr ? "COMSPEC is not set" : "COMSPEC is empty";
    }
    std::string quoted = "\"" + OneLineText(path) + "\"";
    return (comspec != nullptr && path == comspec ? "COMSPEC " + quoted : quoted) + " could not be started (" + why +
           ")";
}

}  // namespace

void NoteProgramNotStarted(const std::string& path, const std::string& why)
{
    NotStarted& noted = NotStartedPrograms[path];
    noted.Why = why;
    ++noted.Times;
}

std::vector<std::string> ProgramsNotStarted()
{
    std::vector<std::string> lines;
    for (const auto& [path, noted] : NotStartedPrograms) {
        lines.push_back(WhatWasNotStarted(path, noted.Why) + ", so " + std::to_string(noted.Times) +
                        (noted.Times == 1 ? " command did not run" : " commands did not run"));
    }
    return lines;
}

}  // namespace host
