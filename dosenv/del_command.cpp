#include "dosenv/del_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dosenv {
namespace {

int Refuse(const std::string& name, const char* why)
{
    std::fprintf(stderr, "command: del: %s: %s\n", name.c_str(), why);
    return 1;
}

}  // namespace

int RunDel(const std::vector<std::string>& words)
{
    if (words.size() != 2) {
        std::fprintf(stderr, "command: del: give exactly one file name\n");
        return 1;
    }
    const std::string& name = words[1];
    if (name.find_first_of("*?") != std::string::npos) {
        return Refuse(name, "wildcards are refused; name one file");
    }
    if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") {
        return Refuse(name, "paths are refused; name a file in the current folder");
    }
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0) {
        return Refuse(name, errno == ENOENT ? "file not found" : std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return Refuse(name, "not a file");
    }
    // Find first/next shows a file without write permission as read-only,
    // and DOS's del refuses a read-only file, whoever asks.
    if ((status.st_mode & S_IWUSR) == 0) {
        return Refuse(name, "read-only, so not deleted (Access denied)");
    }
    if (unlink(name.c_str()) != 0) {
        return Refuse(name, std::strerror(errno));
    }
    return 0;
}

}  // namespace dosenv
