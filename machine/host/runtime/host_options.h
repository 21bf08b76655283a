#pragma once
// The host's own options, answered before the program starts: --help and
// --version. Any other argument beginning with "--" is refused, never handed
// to the program, whose command line is its DOS one.
#include <optional>
#include <string>
#include <vector>

#include "machine/host/runtime/program_about.h"

namespace host {

struct HostOptionsAnswer {
    int ExitCode;
    std::string Output;  // for standard output
    std::string Error;   // one line for standard error
};

// None when no argument is the host's: the program starts.
std::optional<HostOptionsAnswer> AnswerHostOptions(const ProgramAbout& program,
                                                   const std::vector<std::string>& arguments);

}  // namespace host
