#include "dosenv/path_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dosenv/words.h"

namespace dosenv {
namespace {

bool IsProgram(const std::string& file)
{
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(file.c_str(), X_OK) == 0;
}

std::string FindInFolder(const std::string& folder, const std::string& name)
{
    std::string exact = folder + "/" + name;
    if (IsProgram(exact)) {
        return exact;
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return {};
    }
    std::string found;
    while (const dirent* entry = readdir(directory)) {
        std::string candidate = folder + "/" + entry->d_name;
        if (EqualsIgnoringCase(entry->d_name, name) && IsProgram(candidate)) {
            found = candidate;
            break;
        }
    }
    closedir(directory);
    return found;
}

}  // namespace

std::string FindOnPath(const std::string& name, const std::string& path)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return {};
    }
    size_t start = 0;
    for (;;) {
        size_t end = path.find(':', start);
        std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string found = FindInFolder(folder.empty() ? "." : folder, name);
        if (!found.empty() || end == std::string::npos) {
            return found;
        }
        start = end + 1;
    }
}

}  // namespace dosenv
