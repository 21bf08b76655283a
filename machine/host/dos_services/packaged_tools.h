#pragma once
// Where an installed package keeps the stand-ins for B-NOXP's DOS machine:
// `command` and `pkzip` in lib/norvik/, beside the bin/ folder of the program.
#include <filesystem>

namespace host {

// With COMSPEC unset and the package's command there, names it in COMSPEC
// and puts its folder first on PATH, for the program and the commands it
// starts, as a DOS machine's start-up files would; else changes nothing.
void NamePackagedToolsWhereComspecIsUnset(const std::filesystem::path& program);

}  // namespace host
