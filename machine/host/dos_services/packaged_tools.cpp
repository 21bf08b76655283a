/*
 * Finds the tools folder from the program's path and sets COMSPEC and PATH in this process's
 * environment.
 */
#include "machine/host/dos_services/packaged_tools.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace host {

void NamePackagedToolsWhereComspecIsUnset(const std::filesystem::path& program)
{
    if (std::getenv("COMSPEC") != nullptr) {
        return;
    }
    // /usr/bin/prog gives /usr/lib/norvik.
    const std::filesystem::path tools = program.parent_path().parent_path() / "lib" / "norvik";
    const std::filesystem::path command = tools / "command";
    if (access(command.c_str(), X_OK) != 0) {
        return;
    }
    const char* path = std::getenv("PATH");
    // No colon follows when PATH is unset or empty, as an empty item would mean the current
    // directory.
    const std::string newPath = tools.string() + (path != nullptr && *path != 0 ? ":" + std::string(path) : "");
    setenv("COMSPEC", command.c_str(), 1);
    setenv("PATH", newPath.c_str(), 1);
}

}  // namespace host
