/*
 * Picks the packer or the interpreter by the last part of argv[0]. Both main and the interpreter's
 * RunProgram enter through RunTool, the latter without starting a new process.
 */
#include "dosenv/tools.h"

#include <sys/stat.h>

#include "dosenv/words.h"

namespace dosenv {

int RunTool(int argc, char** argv)
{
    std::string_view program = argc > 0 ? argv[0] : "";
    size_t slash = program.rfind('/');
    std::string_view name = slash == std::string_view::npos ? program : program.substr(slash + 1);
    return EqualsIgnoringCase(name, "pkzip") ? PkzipMain(argc, argv) : CommandMain(argc, argv);
}

bool IsThisProgram(const std::string& path)
{
    struct stat self {};
    struct stat other {};
    // Device and inode together identify a file, so a link to the executable matches as well.
    return stat("/proc/self/exe", &self) == 0 && stat(path.c_str(), &other) == 0 && self.st_dev == other.st_dev &&
           self.st_ino == other.st_ino;
}

}  // namespace dosenv

int main(int argc, char** argv)
{
    return dosenv::RunTool(argc, argv);
}
